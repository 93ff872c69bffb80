// Facelet strings: our net read in the two-phase libraries' order and back.
#include "core/facelets.h"

#include <array>
#include <cstdio>

namespace {

constexpr char kNoLetter = '?';

// Seen from outside each face of our net is already laid as the string reads it: U's top edge towards
// B, D's towards F, the side faces' towards U. Only the back face is stored mirrored, as the net shows
// it through MirrorFaceGrid.
constexpr bool StoredMirrored(int netFace) { return netFace == 6; }

// The letter for a colour: the string's face whose centre it is; kNoLetter for a colour no centre has.
using LetterOfColour = std::array<char, kMaxColourIndex + 1>;

// One code point of UTF-8 at `at`, and how many bytes it took; a stray byte is taken alone.
struct CodePoint {
    char32_t value;
    std::size_t bytes;
};

CodePoint NextCodePoint(std::string_view s, std::size_t at) {
    const auto b0 = static_cast<unsigned char>(s[at]);
    const std::size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || at + n > s.size()) return {b0, 1};
    char32_t v = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[at + i]);
        if ((b >> 6) != 0x2) return {b0, 1};
        v = (v << 6) | (b & 0x3F);
    }
    return {v, n};
}

bool Skipped(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int FaceIndexOfLetter(char32_t c) {
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    for (std::size_t i = 0; i < FaceletFaceLetters.size(); ++i)
        if (c == static_cast<char32_t>(FaceletFaceLetters[i])) return static_cast<int>(i);
    return -1;
}

// A character as the message quotes it: itself when printable, else its code.
std::string Quoted(std::string_view s, std::size_t at, const CodePoint& cp) {
    if (cp.value < 0x20 || cp.value == 0x7F || (cp.bytes == 1 && cp.value >= 0x80)) {
        char code[16];
        std::snprintf(code, sizeof code, cp.bytes == 1 && cp.value >= 0x80 ? "Byte %u" : "#%u",
                      static_cast<unsigned>(cp.value));
        return code;
    }
    return "„" + std::string(s.substr(at, cp.bytes)) + "“";
}

}  // namespace

FaceletPlace FaceletPlaceOf(std::size_t index) {
    const int face = NetFaceOfFaceletFace[index / 9];
    const int row = static_cast<int>(index % 9) / 3 + 1;
    const int shownColumn = static_cast<int>(index % 3) + 1;
    return {face, StoredMirrored(face) ? 4 - shownColumn : shownColumn, row};
}

FaceletsOut FaceletsOf(const CubeFaces& cube) {
    for (int face = 1; face <= 6; ++face)
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 3; ++column)
                if (cube(face, column, row) < 1 || cube(face, column, row) > kMaxColourIndex)
                    return {{}, "Der Würfel ist nicht ganz bemalt: Fläche " + std::to_string(face) +
                                    " hat ein leeres Feld, und nur ein ganz bemalter Würfel hat eine Zeichenfolge."};
    LetterOfColour letter;
    letter.fill(kNoLetter);
    for (std::size_t f = 0; f < FaceletFaceLetters.size(); ++f) {
        const int netFace = NetFaceOfFaceletFace[f];
        const std::int32_t centre = cube(netFace, 2, 2);
        auto& slot = letter[static_cast<std::size_t>(centre)];
        if (slot != kNoLetter) {
            int other = 0;
            for (std::size_t g = 0; g < f; ++g)
                if (cube(NetFaceOfFaceletFace[g], 2, 2) == centre) other = NetFaceOfFaceletFace[g];
            return {{}, "Die Mitten haben nicht sechs verschiedene Farben: Fläche " + std::to_string(other) +
                            " und Fläche " + std::to_string(netFace) + " haben beide eine " +
                            ColourNameOf(centre) + "e Mitte."};
        }
        slot = FaceletFaceLetters[f];
    }
    std::string out(kFaceletCount, kNoLetter);
    for (std::size_t i = 0; i < kFaceletCount; ++i) {
        const FaceletPlace p = FaceletPlaceOf(i);
        out[i] = letter[static_cast<std::size_t>(cube(p.face, p.column, p.row))];
    }
    return {out, {}};
}

FaceletsIn CubeFromFacelets(std::string_view text) {
    FaceletsIn in;
    std::size_t count = 0, character = 0;
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint cp = NextCodePoint(text, at);
        ++character;
        if (!Skipped(cp.value)) {
            const int f = FaceIndexOfLetter(cp.value);
            if (f < 0)
                return {{}, "Zeichen " + std::to_string(character) + ": " + Quoted(text, at, cp) +
                                " ist kein Flächenbuchstabe; erlaubt sind U, R, F, D, L und B."};
            if (count == kFaceletCount)
                return {{}, "Zeichen " + std::to_string(character) +
                                ": Ein Zustand hat genau 54 Buchstaben, hier folgen weitere."};
            const std::size_t face = count / 9;
            if (count % 9 == 4 && f != static_cast<int>(face))
                return {{}, "Zeichen " + std::to_string(character) + ": Die Mitte der Fläche " +
                                FaceletFaceLetters[face] + " muss „" + FaceletFaceLetters[face] + "“ sein, nicht „" +
                                FaceletFaceLetters[static_cast<std::size_t>(f)] + "“."};
            const FaceletPlace p = FaceletPlaceOf(count);
            in.cube(p.face, p.column, p.row) = NetFaceOfFaceletFace[static_cast<std::size_t>(f)];
            ++count;
        }
        at += cp.bytes;
    }
    if (count != kFaceletCount)
        return {{}, "Ein Zustand hat genau 54 Buchstaben, hier sind es " + std::to_string(count) + "."};
    return in;
}
