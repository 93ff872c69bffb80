// The system's errors and their message texts.
#include "core/system_error.h"

#include <cerrno>

std::string IoErrorMessage(int errnum) {
    switch (errnum) {
        case ENOENT:
            return "Datei nicht gefunden";
        case ENOTDIR:  // a part of the folder path is missing or no folder
            return "Ungültiger Dateiname";
        case EMFILE:
        case ENFILE:
            return "Zu viele geöffnete Dateien";
        // These four share one text; InOutError::code() still tells them apart.
        case EACCES:
        case EPERM:
        case EISDIR:  // a folder where the file should be
        case EROFS:
            return "Dateizugriff verweigert";
        case ENOSPC:
#ifdef EDQUOT
        // Not every platform defines this one; with or without it, ENOSPC falls through to the
        // same text.
        case EDQUOT:
#endif
            return "Zu wenig Speicherplatz";
        // Keeps an unlisted number readable: 9999 gives "E/A-Fehler 9999".
        default:
            return "E/A-Fehler " + std::to_string(errnum);
    }
}

// The base is built before code_, so the text is made from the parameter, not from the member.
InOutError::InOutError(int errnum) : SystemError(IoErrorMessage(errnum)), code_(errnum) {}

namespace {

// Puts the text in unchanged: "abc" becomes "'abc' ist kein …", and an empty text leaves a bare
// pair of quotes.
std::string Quoted(std::string_view text, std::string_view rest) {
    std::string message = "'";
    message.append(text).append("' ").append(rest);
    return message;
}

}  // namespace

ConversionError::ConversionError(std::string_view text) : SystemError(Quoted(text, "ist kein gültiger Integerwert")) {}

ColourValueError::ColourValueError(std::string_view text) : SystemError(Quoted(text, "ist kein gültiger Farbwert")) {}

namespace {

std::string KindText(SpecialFile kind) {
    switch (kind) {
        case SpecialFile::Pipe:
            return "eine benannte Pipe";  // no closing bracket: the error box then adds its full stop
        case SpecialFile::Device:
            return "ein Gerät";
        case SpecialFile::Socket:
            return "ein Socket";
        case SpecialFile::Other:
            // Leaves the switch for the general wording below, which also serves a value outside
            // the enumerators.
            break;
    }
    return "eine Sonderdatei";
}

// Adds no space between the two parts, so each head passed in must end with one.
std::string Joined(std::string_view head, SpecialFile kind) {
    std::string text(head);
    text += KindText(kind);
    return text;
}

}  // namespace

NotACubeFileError::NotACubeFileError(SpecialFile kind)
    : SystemError(Joined("Das ist keine Würfeldatei, sondern ", kind)) {}

CannotHoldCubeError::CannotHoldCubeError(SpecialFile kind)
    : SystemError(Joined("Das ist keine Datei, die einen Würfel aufnehmen kann, sondern ", kind)) {}
