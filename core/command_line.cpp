// The program's command line and its German texts for the terminal.
#include "core/command_line.h"

namespace {

constexpr const char* kTryHelp = "Aufruf: vardel-cube [DATEI.cube] – mehr mit „vardel-cube --help“.\n";

CommandLine Refused(const std::string& why) { return {CommandLine::Action::Refuse, {}, "vardel-cube: " + why + "\n" + kTryHelp}; }

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    std::string unknown;
    bool optionsEnded = false;
    for (const std::string& a : arguments) {
        if (!optionsEnded && (a == "--help" || a == "-h")) return {CommandLine::Action::Help, {}, {}};
        if (!optionsEnded && (a == "--version" || a == "-V")) return {CommandLine::Action::Version, {}, {}};
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            if (unknown.empty()) unknown = a;
        } else {
            files.push_back(a);
        }
    }
    if (!unknown.empty()) return Refused("unbekannte Option „" + unknown + "“");
    if (files.size() > 1) return Refused("nur eine Würfeldatei auf einmal, nicht " + std::to_string(files.size()));
    if (files.size() == 1 && files[0].empty()) return Refused("leerer Dateiname");
    return {CommandLine::Action::Run, files.empty() ? std::string() : files[0], {}};
}

std::string HelpText() {
    return "Aufruf: vardel-cube [OPTION] [DATEI.cube]\n"
           "Vardel Cube – Simulator des 3×3×3-Würfelpuzzles.\n"
           "\n"
           "Ohne Argumente startet das Programm mit dem leeren Würfel. Mit einer\n"
           "Würfeldatei öffnet es diese beim Start wie „Würfel → Öffnen“; ist sie\n"
           "fehlerhaft, bleibt der Würfel leer und eine Meldung nennt den Fehler.\n"
           "\n"
           "Optionen:\n"
           "  -h, --help       diese Hilfe zeigen und beenden\n"
           "  -V, --version    die Version zeigen und beenden\n"
           "  --               Ende der Optionen; das nächste Argument ist ein Dateiname\n"
           "\n"
           "Rückgabewerte: 0 in Ordnung, 1 keine grafische Anzeige oder Schreibfehler,\n"
           "2 falsche Argumente.\n";
}

std::string VersionText(const std::string& version) { return "Vardel Cube " + version + "\n"; }

std::string NoDisplayText() {
    return "vardel-cube: Keine grafische Anzeige erreichbar – das Programm braucht eine "
           "Desktop-Sitzung (DISPLAY oder WAYLAND_DISPLAY).\n";
}

std::string NoPlatformText(const std::string& platform) {
    return "vardel-cube: Die grafische Plattform „" + platform +
           "“ aus QT_QPA_PLATFORM lässt sich nicht starten.\n";
}

std::string WriteErrorText(const std::string& reason) { return "vardel-cube: Schreibfehler: " + reason + "\n"; }
