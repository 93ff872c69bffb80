// The program's command line and its German texts for the terminal.
#include "core/command_line.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace {

// Ends with its own newline, so Refused adds none after it.
constexpr const char* kTryHelp = "Aufruf: vardel-cube [DATEI.cube] – mehr mit „vardel-cube --help“.\n";

// Starts from a fresh CommandLine, so the state, file or Qt arguments gathered before the error do
// not reach the caller. The reason comes without program name or newline, as both are added here.
CommandLine Refused(const std::string& why) {
    CommandLine c;
    c.action = CommandLine::Action::Refuse;
    c.error = "vardel-cube: " + why + "\n" + kTryHelp;
    return c;
}

CommandLine Only(CommandLine::Action action) {
    CommandLine c;
    c.action = action;
    return c;
}

// Qt's options that every Qt program takes; all but -reverse take a value.
constexpr std::array<std::string_view, 7> kQtOptions{"-style", "-platform", "-platformtheme", "-display",
                                                     "-qwindowgeometry", "-geometry", "-reverse"};

// Compares the part before "=", so "-style=fusion" matches as "-style"; without "=" substr takes
// the whole argument. The spelling with two dashes does not match and ends up as an unknown
// option.
bool IsQtOption(std::string_view a) {
    const std::string_view name = a.substr(0, a.find('='));
    for (std::string_view o : kQtOptions)
        if (name == o) return true;
    return false;
}

// "--name=value" split; the value is none without "=".
struct Option {
    std::string_view name;
    // An empty value differs from none: "--threads=" has an empty value, so the next argument is
    // not taken for it and the number check refuses it.
    std::optional<std::string_view> value;
};

// Splits at the first "=", so "--solve=a=b" gives "--solve" and "a=b". Both parts are views into
// the argument and must not outlive it.
Option SplitOption(std::string_view a) {
    const auto eq = a.find('=');
    if (eq == std::string_view::npos) return {a, std::nullopt};
    return {a.substr(0, eq), a.substr(eq + 1)};
}

}  // namespace

// Works in three steps: a first pass for help and version, a loop that sorts the arguments into
// files, Qt's options and own options, then the checks that need the whole line, such as which
// options go together. Those wait until the loop is over, so "--threads 2 --solve X" is as good as
// the other order. The first error found ends the reading through Refused.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
    // Help and version win over any error elsewhere on the line, and the first of the two decides.
    // This pass does not know about values, so "--facelets --help" shows the help too; after "--"
    // the words are file names.
    for (const std::string& a : arguments) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") return Only(CommandLine::Action::Help);
        if (a == "--version" || a == "-V") return Only(CommandLine::Action::Version);
    }
    CommandLine c;
    std::vector<std::string> files;
    // The mode keeps the script option's name with its dashes, for the messages and as the sign
    // that one was given; empty means none.
    std::string unknown, mode;
    std::optional<std::string> method, threads;
    bool optimal = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // The value of an option: after "=", or the next argument.
        const auto valueOf = [&](const Option& o, std::optional<std::string>& to) -> bool {
            if (o.value) {
                to = std::string(*o.value);
                return true;
            }
            if (i + 1 >= arguments.size()) return false;
            // Moves the loop's own index, so the value is not read again as an argument. It may
            // begin with a dash, which "--solve -" needs for standard input; hence "--threads
            // --optimal" takes "--optimal" as the number and is refused later.
            to = arguments[++i];
            return true;
        };
        // The length check lets a lone "-" and an empty argument through as files and also guards
        // a[0]. The empty one is refused after the loop.
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        if (IsQtOption(a)) {
            c.qtArguments.push_back(a);
            // A separate value is passed on as a second entry right after its option; with "=" the
            // one entry holds both.
            if (a != "-reverse" && a.find('=') == std::string::npos) {
                if (i + 1 >= arguments.size()) return Refused("die Option „" + a + "“ braucht einen Wert");
                c.qtArguments.push_back(arguments[++i]);
            }
            continue;
        }
        const Option o = SplitOption(a);
        if (o.name == "--facelets" || o.name == "--check" || o.name == "--solve" || o.name == "--to-file") {
            // Giving the same option twice is refused as well.
            if (!mode.empty()) return Refused("„" + mode + "“ und „" + std::string(o.name) + "“ gehen nicht zusammen");
            mode = o.name;
            std::optional<std::string> state;
            if (!valueOf(o, state)) return Refused("„" + mode + "“ braucht einen Zustand");
            c.state = *state;
            if (mode == "--to-file") {
                if (i + 1 >= arguments.size()) return Refused("„--to-file“ braucht einen Zustand und eine Datei");
                // The file is the argument after the state in both spellings, since valueOf has
                // moved the index only if the state stood apart.
                c.file = arguments[++i];
                if (c.file.empty()) return Refused("leerer Dateiname");
            }
        } else if (o.name == "--verfahren") {
            if (!valueOf(o, method)) return Refused("„--verfahren“ braucht kurz, schichten oder cfop");
        } else if (a == "--optimal") {
            optimal = true;
        } else if (o.name == "--threads") {
            if (!valueOf(o, threads)) return Refused("„--threads“ braucht eine Zahl");
        } else if (unknown.empty()) {
            // Keeps the first unknown option and reads on, so a missing value further along is
            // reported before it.
            unknown = a;
        }
    }
    if (!unknown.empty()) return Refused("unbekannte Option „" + unknown + "“");
    if ((method || threads || optimal) && mode != "--solve")
        return Refused(std::string(method ? "„--verfahren“" : threads ? "„--threads“" : "„--optimal“") +
                       " gilt nur mit „--solve“");
    // Without "--verfahren" this passes, and the method keeps its default.
    if (optimal && method && *method != "kurz")
        return Refused("„--optimal“ gilt nur für das kurze Verfahren, nicht für „" + *method + "“");
    c.optimal = optimal;
    if (method) {
        if (*method == "kurz") c.method = CommandLine::Method::Short;
        else if (*method == "schichten") c.method = CommandLine::Method::Beginner;
        else if (*method == "cfop") c.method = CommandLine::Method::Cfop;
        else return Refused("unbekanntes Verfahren „" + *method + "“: kurz, schichten oder cfop");
    }
    if (threads) {
        int n = 0;
        const auto [end, ec] = std::from_chars(threads->data(), threads->data() + threads->size(), n);
        // from_chars stops at the first character that does not fit without calling it an error,
        // so "8x" is caught by the end check. Empty text and numbers too big for int set ec; "-1"
        // is read and fails the range.
        if (ec != std::errc{} || end != threads->data() + threads->size() || n < 1 || n > 1024)
            return Refused("„--threads“ braucht eine Zahl von 1 bis 1024, nicht „" + *threads + "“");
        c.threads = n;
    }
    if (!mode.empty()) {
        // Catches a turn sequence without quotes: "--solve R U" takes "R" as the state and refuses
        // "U".
        if (!files.empty()) return Refused("„" + files[0] + "“ ist zu viel neben „" + mode + "“");
        c.action = mode == "--facelets" ? CommandLine::Action::Facelets
                 : mode == "--check"    ? CommandLine::Action::Check
                 : mode == "--solve"    ? CommandLine::Action::Solve
                                        : CommandLine::Action::ToFile;
        return c;
    }
    if (files.size() > 1) return Refused("nur eine Würfeldatei auf einmal, nicht " + std::to_string(files.size()));
    if (files.size() == 1 && files[0].empty()) return Refused("leerer Dateiname");
    if (!files.empty()) c.file = files[0];
    return c;
}

// Names the options a second time, apart from the parser, so a change in ReadCommandLine has to be
// made here too.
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
           "Für Skripte, ohne Fenster und ohne grafische Anzeige:\n"
           "  --facelets ZUSTAND    die Zeichenfolge aus 54 Buchstaben (U R F D L B) ausgeben\n"
           "  --check ZUSTAND       sagen, ob der Zustand ein echter Würfel ist, wie „Würfel prüfen“\n"
           "  --solve ZUSTAND       eine Lösung in Zugschreibweise ausgeben\n"
           "      --verfahren kurz|schichten|cfop   höchstens 20 Züge (kurz, vorgegeben),\n"
           "                        Schicht für Schicht oder CFOP\n"
           "      --optimal         die kürzeste Lösung, bewiesen (kann bei einem zufälligen\n"
           "                        Zustand Minuten dauern)\n"
           "      --threads N       höchstens N Kerne (vorgegeben: alle)\n"
           "  --to-file ZUSTAND DATEI.cube   den Zustand als Würfeldatei speichern\n"
           "ZUSTAND ist eine Zeichenfolge aus 54 Buchstaben, eine Zugfolge vom gelösten\n"
           "Würfel aus („R U R' U'“), eine Würfeldatei oder „-“ für die Standardeingabe,\n"
           "dort ein Zustand je Zeile; die Antworten stehen je Zeile auf der Standardausgabe.\n"
           "\n"
           "Die eigenen Optionen von Qt (-style, -platform, -platformtheme, -display,\n"
           "-reverse, -qwindowgeometry, -geometry) gehen an Qt weiter.\n"
           "\n"
           "Rückgabewerte: 0 in Ordnung, 1 keine grafische Anzeige, ein Schreibfehler oder\n"
           "ein Zustand, der nicht gelesen, gelöst oder gespeichert werden konnte (bei\n"
           "--check auch: kein echter Würfel), 2 falsche Argumente.\n";
}

std::string VersionText(const std::string& version) { return "Vardel Cube " + version + "\n"; }

std::string NoDisplayText() {
    return "vardel-cube: Keine grafische Anzeige erreichbar – das Programm braucht eine "
           "Desktop-Sitzung (DISPLAY oder WAYLAND_DISPLAY).\n";
}

// The source of the platform name goes into the sentence as it is, without quotation marks.
std::string NoPlatformText(const std::string& platform, const std::string& namedBy) {
    return "vardel-cube: Die grafische Plattform „" + platform + "“ aus " + namedBy + " lässt sich nicht starten.\n";
}

std::string WriteErrorText(const std::string& reason) { return "vardel-cube: Schreibfehler: " + reason + "\n"; }
