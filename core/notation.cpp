// Move notation: the reader (a tree of the input, then the flat sequence), the inverse text, history and keys.
#include "core/notation.h"

#include <cstdio>

#include <algorithm>
#include <limits>

namespace {

// ---- moves and their slice turns

// [layer - U] for the six faces: the middle layer beside the face and whether
// it turns with the face when the face turns clockwise (M follows L, E D, S F),
// and the opposite face, which turns the other way in a rotation.
struct FaceAxis {
    Layer middle;
    bool middleFollows;
    Layer opposite;
};
// Indexed by the Layer value, so the rows must keep the order of the enum's six faces. E turns
// with D and therefore against U, which is why the U row says false and the D row true.
constexpr std::array<FaceAxis, kFaceLayerCount> kFaceAxes{{
    {Layer::E, false, Layer::D},  // U
    {Layer::M, false, Layer::L},  // R
    {Layer::S, true, Layer::B},   // F
    {Layer::E, true, Layer::U},   // D
    {Layer::M, true, Layer::R},   // L
    {Layer::S, false, Layer::F},  // B
}};

// Valid for the six faces alone; TurnsOf checks against kFaceLayerCount before it asks.
const FaceAxis& AxisOf(Layer face) { return kFaceAxes[static_cast<std::size_t>(face)]; }

// Quarters may be negative for a layer that turns against the named face. Where LayerTurn gives no
// turn, nothing is added and the count stays as it is.
void Add(MoveTurns& t, Layer layer, int quarters) {
    if (const auto turn = LayerTurn(layer, quarters)) t.turn[static_cast<std::size_t>(t.count++)] = *turn;
}

// Quarters are counted clockwise, so three of them are one anticlockwise turn.
constexpr std::uint8_t kPrime = 3;

// ---- text

constexpr std::string_view kOpen = "\u201E", kClose = "\u201C";  // „ “

// A text field may hand over any of the line separators.
bool IsLineEnd(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

// U+200B, the zero-width space, is not among these: it stays part of a token, and the error text
// then shows it by its code.
bool IsSpace(char32_t c) {
    // Pasted text brings no-break and other typographic spaces along.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0xA0 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF || IsLineEnd(c);
}

// These characters end a token without a space. A slash is among them so that a comment may follow
// a move directly, as in R//text.
bool IsDelimiter(char32_t c) {
    return IsSpace(c) || c == '(' || c == ')' || c == '[' || c == ']' || c == ',' || c == ':' || c == '/';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters with no visible form: controls, and the invisible ones that format or reorder text.
bool IsInvisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

// A token as the error text shows it: long ones cut after 20 code points, an
// invisible character written as its code ("U+0000"), so the message names it and carries none.
std::string Shown(std::string_view token) {
    constexpr int kShownCodePoints = 20;
    std::string out(kOpen);
    int count = 0;
    for (std::size_t i = 0; i < token.size();) {
        // Compared before counting up, so a token of exactly 20 code points is shown whole and the
        // 21st brings the ellipsis.
        if (count++ == kShownCodePoints) {
            out += "\u2026";
            break;
        }
        const auto lead = static_cast<unsigned char>(token[i]);
        // The length follows from the lead byte alone, since the reader has already checked the
        // tokens it passes here. The next line still limits it to the bytes that are left.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        length = std::min(length, token.size() - i);
        // Shifting 0x7F by the length leaves the payload bits of the lead byte: 0x1F for two
        // bytes, 0x0F for three, 0x07 for four.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(token[i + k]) & 0x3F);
        if (IsInvisible(c)) {
            // The longest code, U+10FFFF, takes eight characters and the terminating zero.
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            out += code;
        } else {
            out.append(token.substr(i, length));
        }
        i += length;
    }
    return out + std::string(kClose);
}

// 4000000 → "4.000.000"
std::string GroupedNumber(std::size_t n) {
    std::string digits = std::to_string(n);
    // Inserts from the right, so the positions still to come do not shift: for 4000000 the dots go
    // in at 4 and then at 1. The index is signed because it drops below zero for numbers of one or
    // two digits.
    for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(digits.size()) - 3; k > 0; k -= 3) digits.insert(static_cast<std::size_t>(k), 1, '.');
    return digits;
}

std::string Quoted(char c) { return std::string(kOpen) + c + std::string(kClose); }

// Carries an error out of the recursion of Reader and Expander; ParseMoves and InvertNotation
// catch it and return the error in their result. Other exceptions pass through both.
struct Failure {
    NotationError error;
};

// Spans count from 0 and messages from 1: a span that begins at 2 is reported as "Zeichen 3". The
// position counts code points, not bytes.
[[noreturn]] void Fail(const TextSpan& at, const std::string& text) {
    const std::size_t position = std::size_t{at.begin} + 1;
    throw Failure{{position, at, "Zeichen " + std::to_string(position) + ": " + text}};
}

std::string CharacterNumber(const TextSpan& at) { return std::to_string(std::size_t{at.begin} + 1); }

// ---- the tree of an input

enum class NodeKind : std::uint8_t { Move, Sequence, Group, Commutator, Conjugate };

// One element of the input. Nodes lie in a single vector and name their children by index, because
// pointers would break whenever the vector grows. Which fields mean anything depends on the kind:
// move and lowercase for moves, prime and the counts for groups.
struct Node {
    NodeKind kind = NodeKind::Sequence;
    Move move{};
    bool lowercase = false;  // a wide move written "r" rather than "Rw"
    bool prime = false;      // a group followed by '
    // Keeps (A) and (A)1 apart, both of count 1, so that the inverse is printed with a number
    // exactly where one was written.
    bool countWritten = false;
    std::uint64_t count = 1;
    TextSpan span{};  // a move's token, a group's count, a bracket's "["
    std::vector<std::uint32_t> children;  // sequence: its items; group: its body; brackets: A and B
};

struct Amount {
    bool valid = false;
    std::uint64_t value = 1;  // saturates far above any allowed count
    bool digits = false;
    bool prime = false;
};

// digits* '? with at least one of them, and nothing else.
Amount ReadAmount(std::string_view s) {
    Amount a;
    std::size_t i = 0;
    std::uint64_t v = 0;
    while (i < s.size() && IsDigit(s[i])) {
        // The cap is applied after every digit, so v * 10 stays far below the 64-bit limit however
        // long the number is. A capped count still fails the check on the sequence's length.
        v = std::min<std::uint64_t>(v * 10 + static_cast<std::uint64_t>(s[i] - '0'), 1'000'000'000'000ull);
        ++i;
    }
    a.digits = i > 0;
    if (a.digits) a.value = v;
    // The prime is accepted after the digits: 2' is an amount, while '2 leaves a character over
    // and is invalid.
    if (i < s.size() && s[i] == '\'') {
        a.prime = true;
        ++i;
    }
    a.valid = i == s.size() && (a.digits || a.prime);
    return a;
}

// Such characters are not accepted as a prime; finding one just adds a hint to the message about
// an unknown move.
bool HasTypographicPrime(std::string_view s) {
    for (std::string_view p : {"\u2019", "\u2032", "\u00B4", "`", "\u2018"})
        if (s.find(p) != std::string_view::npos) return true;
    return false;
}

class Reader {
public:
    explicit Reader(std::string_view input) : in_(input) {
        // Positions are kept in 32 bits. The limit on characters does not bound the bytes, since
        // InputTooLong leaves continuation bytes uncounted, so the size is checked here as well.
        if (input.size() >= std::numeric_limits<std::uint32_t>::max()) Fail(TextSpan{}, "die Eingabe ist zu lang");
    }

    // The whole input as one sequence; the root is its node.
    std::uint32_t readAll() {
        // readSequence stops in front of a closing bracket or separator and leaves it unread. At
        // the top level no bracket is open, so whatever it stopped at is an error.
        const std::uint32_t root = readSequence(0);
        if (!atEnd()) {
            const char c = in_[byte_];
            if (c == ')') Fail(here(), Quoted(')') + " ohne " + Quoted('('));
            if (c == ']') Fail(here(), Quoted(']') + " ohne " + Quoted('['));
            // Of the characters a sequence stops at, the comma and the colon are left here.
            Fail(here(), Quoted(c) + std::string(" au\u00DFerhalb einer eckigen Klammer ") +
                                (c == ',' ? "[A, B]" : "[A: B]"));
        }
        return root;
    }

    // Filled while reading and then walked by SizeOf, Expander and Printer. A sequence comes
    // before its items, a group or bracket after its parts, so the root is the first node.
    std::vector<Node> nodes;

private:
    std::string_view in_;
    // The same position counted in three units: bytes to read the input, code points for messages,
    // UTF-16 units for the spans. They have to move together, so advance changes all three and
    // readGroup restores all three.
    std::uint32_t byte_ = 0, codePoint_ = 0, utf16_ = 0;

    bool atEnd() const { return byte_ >= in_.size(); }
    // The one character at the read position, where that is ASCII or a byte that is no UTF-8.
    TextSpan here() const { return {codePoint_, 1, byte_, 1, utf16_, 1}; }

    // The code point at the read position and its length in bytes; an invalid
    // UTF-8 sequence stops the reading, since its place could not be named.
    std::pair<char32_t, std::uint32_t> peek() const {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(in_[byte_ + k]); };
        const unsigned char lead = b(0);
        if (lead < 0x80) return {lead, 1};
        // Lead bytes below 0xC2 that are not ASCII get length 0: they are continuation bytes or
        // could only start an overlong form.
        const std::uint32_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
        // A lead byte of 0xF5 or more comes out of the line above with length 3, so it needs its
        // own test. The last condition catches a sequence cut off by the end of the input, before
        // its bytes are read.
        if (length == 0 || lead >= 0xF5 || byte_ + length > in_.size())
            Fail(here(), "ung\u00FCltige UTF-8-Folge");
        char32_t c = lead & (0x7F >> length);
        for (std::uint32_t k = 1; k < length; ++k) {
            if ((b(k) & 0xC0) != 0x80) Fail(here(), "ung\u00FCltige UTF-8-Folge");
            c = (c << 6) | (b(k) & 0x3F);
        }
        // The smallest code point that needs this many bytes. E0 80 AF would decode to 0x2F, below
        // 0x800, and is refused, so no slash or bracket can come in by a longer spelling.
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) Fail(here(), "ung\u00FCltige UTF-8-Folge");
        return {c, length};
    }
    // Zero stands for the end, but a zero byte in the input gives the same value, so the loops ask
    // atEnd as well.
    char32_t current() const { return atEnd() ? 0 : peek().first; }
    // Must not be called at the end, since peek reads the byte there. A code point above 0xFFFF
    // counts as one character but as two UTF-16 units.
    void advance() {
        const auto [c, length] = peek();
        byte_ += length;
        ++codePoint_;
        utf16_ += c > 0xFFFF ? 2 : 1;
    }

    // Spaces, line breaks and // comments; whether any were passed.
    bool skipBlank() {
        bool skipped = false;
        while (!atEnd()) {
            const char32_t c = current();
            if (IsSpace(c)) {
                advance();
            } else if (c == '/' && byte_ + 1 < in_.size() && in_[byte_ + 1] == '/') {
                while (!atEnd() && !IsLineEnd(current())) advance();
            } else {
                // A single slash ends up here too and stays unread; readSequence reports it.
                break;
            }
            skipped = true;
        }
        return skipped;
    }

    // The run of characters up to the next space, bracket, separator or end.
    TextSpan readToken() {
        // Just the beginning of this span is used; its length is worked out by through. At a
        // delimiter or the end the token is empty, which readGroup relies on to see that no count
        // follows.
        const TextSpan start = here();
        while (!atEnd() && !IsDelimiter(current())) advance();
        return through(start, false);
    }
    // From `start` to the read position, or through the character there.
    TextSpan through(const TextSpan& start, bool withCurrent) const {
        // One is added to the bytes, the code points and the UTF-16 units alike, which is right
        // because the included character is an ASCII bracket.
        const std::uint32_t more = withCurrent ? 1 : 0;
        return {start.begin, codePoint_ + more - start.begin, start.byteBegin, byte_ + more - start.byteBegin,
                start.utf16Begin, utf16_ + more - start.utf16Begin};
    }
    std::string_view textOf(const TextSpan& s) const { return in_.substr(s.byteBegin, s.byteLength); }

    // Returns an index and not a reference, because the next node added may move the vector's
    // storage.
    std::uint32_t addNode(NodeKind kind) {
        nodes.emplace_back();
        nodes.back().kind = kind;
        return static_cast<std::uint32_t>(nodes.size() - 1);
    }

    // Reads items until the end or a character that closes or separates, and leaves that character
    // to the caller, who knows which bracket is open. An empty sequence is returned without
    // complaint; the callers refuse it inside brackets.
    std::uint32_t readSequence(int depth) {
        const std::uint32_t sequence = addNode(NodeKind::Sequence);
        bool glued = false;  // an item just ended with no space after it
        for (;;) {
            if (skipBlank()) glued = false;
            if (atEnd()) return sequence;
            const char32_t c = current();
            if (c == ')' || c == ']' || c == ',' || c == ':') return sequence;
            // skipBlank has already passed every double slash, so this one stands alone.
            if (c == '/') Fail(here(), "einzelnes " + Quoted('/') + ", ein Kommentar beginnt mit " + Shown("//"));
            if (glued) {
                // Reached where a bracket touches its neighbour, as in R(U) or (R)U. Two moves
                // without a space, as in RU, are read as one token and fail in readMove. For a
                // bracket the bracket alone is marked, otherwise the whole token.
                const TextSpan at = c == '(' || c == '[' ? here() : readToken();
                Fail(at, "Leerzeichen fehlt vor " + Shown(textOf(at)));
            }
            std::uint32_t item;
            if (c == '(')
                item = readGroup(depth);
            else if (c == '[')
                item = readBrackets(depth);
            else
                item = readMove();
            // The sequence is looked up again by its index, because reading the item may have
            // moved the nodes.
            nodes[sequence].children.push_back(item);
            glued = true;
        }
    }

    void checkDepth(int depth) const {
        // Depth counts the brackets already open, so exactly kMaxNesting of them may be nested.
        // This also bounds the recursion of SizeOf, Expander and Printer, which follow the same
        // tree.
        if (depth >= kMaxNesting)
            Fail(here(), "zu tief verschachtelt (h\u00F6chstens " + std::to_string(kMaxNesting) + " Klammern ineinander)");
    }

    // After a closing bracket: the end of the input, or one of the brackets
    // or separators that may follow it.
    void expectClose(char close, const TextSpan& open, char opening) {
        // At the end of the input the error points at the opening bracket, the place where
        // something can be named.
        if (atEnd()) Fail(open, Quoted(opening) + " wird nicht geschlossen");
        // One byte is enough: a sequence stops at one of four ASCII characters.
        const char c = in_[byte_];
        if (c == close) return;
        if (c == ')' || c == ']')
            Fail(here(), Quoted(c) + " passt nicht zu " + Quoted(opening) + " an Zeichen " + CharacterNumber(open));
        if (opening == '(')
            Fail(here(), Quoted(c) + " geh\u00F6rt nicht in runde Klammern, nur in " + (c == ',' ? "[A, B]" : "[A: B]"));
        // What remains is a second comma or colon between square brackets, as in [A, B, C].
        Fail(here(), "zweites Trennzeichen " + Quoted(c) + " in der eckigen Klammer an Zeichen " + CharacterNumber(open));
    }

    std::uint32_t readGroup(int depth) {
        checkDepth(depth);
        const TextSpan open = here();
        advance();
        const std::uint32_t body = readSequence(depth + 1);
        expectClose(')', open, '(');
        if (nodes[body].children.empty()) Fail(through(open, true), "leere Klammer " + Shown("( )"));
        advance();
        const std::uint32_t group = addNode(NodeKind::Group);
        nodes[group].children.push_back(body);

        // What follows the bracket may be a count or the next item, and that shows once the token
        // is read, so the position is kept to go back to.
        const std::uint32_t byte = byte_, codePoint = codePoint_, utf16 = utf16_;
        const TextSpan countSpan = readToken();
        const std::string_view count = textOf(countSpan);
        // A space, a delimiter or the end follows directly: the group keeps its count of 1.
        if (count.empty()) return group;
        if (!IsDigit(count[0]) && count[0] != '\'') {
            // Not a count but the next item, written without a space: said as such there.
            byte_ = byte;
            // With the position put back, readSequence meets the item right after the bracket and
            // reports the missing space, as for (R)U.
            codePoint_ = codePoint;
            utf16_ = utf16;
            return group;
        }
        const Amount a = ReadAmount(count);
        if (!a.valid) Fail(countSpan, "ung\u00FCltige Anzahl " + Shown(count) + " nach " + Quoted(')'));
        // Zero has to be refused here, since Expander writes the body once before it looks at the
        // count.
        if (a.value == 0) Fail(countSpan, "Anzahl " + Shown(count) + " ist zu klein (mindestens 1)");
        // A reference is fine at this point, because no node is added while it is in use.
        Node& g = nodes[group];
        g.count = a.value;
        g.countWritten = a.digits;
        g.prime = a.prime;
        g.span = countSpan;
        return group;
    }

    std::uint32_t readBrackets(int depth) {
        checkDepth(depth);
        const TextSpan open = here();
        advance();
        const std::uint32_t first = readSequence(depth + 1);
        if (atEnd()) Fail(open, Quoted('[') + " wird nicht geschlossen");
        const char separator = in_[byte_];
        if (separator == ')') Fail(here(), Quoted(')') + " passt nicht zu " + Quoted('[') + " an Zeichen " + CharacterNumber(open));
        // The brackets closed after one part, as in [R U], so it is neither a commutator nor a
        // conjugate.
        if (separator == ']') Fail(here(), Quoted(',') + " oder " + Quoted(':') + " fehlt vor " + Quoted(']'));
        // Kept for both messages about an empty part: there is no text of the part itself to point
        // at.
        const TextSpan separatorAt = here();
        if (nodes[first].children.empty()) Fail(separatorAt, "leerer Teil vor " + Quoted(separator));
        advance();
        const std::uint32_t second = readSequence(depth + 1);
        expectClose(']', open, '[');
        if (nodes[second].children.empty()) Fail(separatorAt, "leerer Teil nach " + Quoted(separator));
        advance();
        // Catches [R, U]2 and [R, U]' with a message of their own. Anything else that follows
        // without a space is left to readSequence.
        if (!atEnd() && (IsDigit(in_[byte_]) || in_[byte_] == '\'')) {
            const TextSpan s = readToken();
            Fail(s, "Anzahl " + Shown(textOf(s)) + " nach " + Quoted(']') + " nicht erlaubt, zum Wiederholen " +
                     Shown("( … )") + " verwenden");
        }
        const std::uint32_t node = addNode(separator == ',' ? NodeKind::Commutator : NodeKind::Conjugate);
        nodes[node].children = {first, second};
        nodes[node].span = open;
        return node;
    }

    std::uint32_t readMove() {
        const TextSpan s = readToken();
        const std::string_view t = textOf(s);
        Node n;
        n.kind = NodeKind::Move;
        n.span = s;
        std::size_t letters = 1;
        // The token has at least one character: readSequence comes here when the next one is
        // neither blank, bracket nor separator.
        const char c = t[0];
        constexpr std::string_view kFaces = "URFDLB", kWide = "urfdlb", kRotations = "xyz";
        // The index found is used as the Layer value, so kFaces and kWide must keep the order of
        // the enum.
        if (const auto face = kFaces.find(c); face != std::string_view::npos) {
            const bool wide = t.size() > 1 && t[1] == 'w';
            n.move = {wide ? MoveKind::Wide : MoveKind::Layer, static_cast<Layer>(face), 1};
            letters = wide ? 2 : 1;
        } else if (c == 'M' || c == 'E' || c == 'S') {
            // Slices have no wide form: in Mw the w is left over as an amount and makes the move
            // unknown.
            n.move = {MoveKind::Layer, c == 'M' ? Layer::M : c == 'E' ? Layer::E : Layer::S, 1};
        } else if (const auto wide = kWide.find(c); wide != std::string_view::npos) {
            // r is the same move as Rw; the spelling is remembered for Printer alone.
            n.move = {MoveKind::Wide, static_cast<Layer>(wide), 1};
            n.lowercase = true;
        } else if (const auto axis = kRotations.find(c); axis != std::string_view::npos) {
            // A rotation is stored by the face it turns with: x with R, y with U, z with F.
            n.move = {MoveKind::Rotation, axis == 0 ? Layer::R : axis == 1 ? Layer::U : Layer::F, 1};
        } else {
            if (IsDigit(c) || c == '\'') Fail(s, "Anzahl " + Shown(t) + " ohne Zug davor");
            unknown(s, t);
        }
        const std::string_view rest = t.substr(letters);
        if (!rest.empty()) {
            const Amount a = ReadAmount(rest);
            if (!a.valid) unknown(s, t);
            // Tested before the conversion to int below, which a capped count would not fit.
            if (a.digits && (a.value < 1 || a.value > 3))
                Fail(s, "Zug " + Shown(t) + ": als Anzahl nur 1, 2 oder 3");
            // A prime counts the other way round: R' gives 4 - 1 = 3, R2' gives 2 and R3' gives 1.
            const int q = a.prime ? 4 - static_cast<int>(a.value) : static_cast<int>(a.value);
            n.move.quarters = static_cast<std::uint8_t>(q);
        }
        nodes.push_back(std::move(n));
        return static_cast<std::uint32_t>(nodes.size() - 1);
    }

    [[noreturn]] void unknown(const TextSpan& s, std::string_view t) const {
        Fail(s, "unbekannter Zug " + Shown(t) + (HasTypographicPrime(t) ? " (den Strich als ' schreiben)" : ""));
    }
};

// ---- the flat sequence

class Expander {
public:
    Expander(std::string_view input, const std::vector<Node>& nodes, std::vector<PlacedMove>& out)
        : in_(input), nodes_(nodes), out_(out) {}

    // Appends the node's moves to out_, undone when `inverse` is set. Length is checked before
    // moves are added, so the sequence does not pass the limit even for short texts that write out
    // to a great many moves.
    void emit(std::uint32_t index, bool inverse) {
        const Node& n = nodes_[index];
        switch (n.kind) {
            case NodeKind::Move:
                room(1, n, false);
                out_.push_back({inverse ? InverseOf(n.move) : n.move, n.span, 0, 0});
                break;
            case NodeKind::Sequence:
                // Undoing a sequence undoes its items from last to first: R U becomes U' R'.
                if (inverse)
                    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) emit(*it, true);
                else
                    for (const std::uint32_t child : n.children) emit(child, false);
                break;
            case NodeKind::Group: {
                const std::size_t start = out_.size();
                // Two reversals cancel: undoing a primed group writes its body forwards.
                emit(n.children[0], inverse != n.prime);
                const std::size_t length = out_.size() - start;
                if (n.count > 1 && length > 0) {
                    // Divides instead of multiplying, so a huge count cannot overflow. With a body
                    // of 3 moves at the start, (1,000,000 - 3) / 3 gives 333,332 further rounds: a
                    // count of 333,333 fits and 333,334 fails. The call to room then fails in any
                    // case and names the count.
                    if (n.count - 1 > (kMaxSequenceMoves - out_.size()) / length) room(kMaxSequenceMoves + 1, n, true);
                    // Copies the first round as it stands, spans included, so the moves of each
                    // repeat point at the same text.
                    for (std::uint64_t k = 1; k < n.count; ++k)
                        for (std::size_t i = 0; i < length; ++i) out_.push_back(out_[start + i]);
                }
                break;
            }
            case NodeKind::Commutator: {
                // [A, B] = A B A' B'; undone it is [B, A].
                const std::uint32_t a = n.children[inverse ? 1 : 0], b = n.children[inverse ? 0 : 1];
                // These marks divide the output into A and B, so their inverses can be made from
                // the moves already written without walking the tree again.
                const std::size_t a0 = out_.size();
                emit(a, false);
                const std::size_t a1 = out_.size();
                emit(b, false);
                const std::size_t b1 = out_.size();
                // The two inverses together are as long as A and B, so that much room is checked
                // at once.
                room(b1 - a0, n, false);
                // A' before B', as the definition has it: [R, U] gives R U R' U', and undone U R
                // U' R'.
                appendInverse(a0, a1);
                appendInverse(a1, b1);
                break;
            }
            case NodeKind::Conjugate: {
                // [A: B] = A B A'; undone it is [A: B'].
                const std::size_t a0 = out_.size();
                // A is written forwards in both directions; undoing the whole changes B alone.
                emit(n.children[0], false);
                const std::size_t a1 = out_.size();
                emit(n.children[1], inverse);
                // B is not repeated, so the room needed is that of A.
                room(a1 - a0, n, false);
                appendInverse(a0, a1);
                break;
            }
        }
    }

private:
    std::string_view in_;
    const std::vector<Node>& nodes_;
    std::vector<PlacedMove>& out_;

    void room(std::size_t more, const Node& at, bool byCount) const {
        // The subtraction cannot wrap, because out_ is kept within the limit by this very check.
        if (more <= kMaxSequenceMoves - out_.size()) return;
        const std::string limit = "1.000.000 Z\u00FCge";
        static_assert(kMaxSequenceMoves == 1'000'000, "the limit is written out in the message");
        if (byCount)
            Fail(at.span, "mit der Anzahl " + Shown(in_.substr(at.span.byteBegin, at.span.byteLength)) + " wird die Folge l\u00E4nger als " + limit);
        Fail(at.span, "die Folge wird l\u00E4nger als " + limit);
    }

    void appendInverse(std::size_t from, std::size_t to) {
        for (std::size_t i = to; i > from; --i) {
            // A copy, since push_back may move the storage while the element is in use. The range
            // read lies before the new moves, so it stays unchanged as they are added.
            PlacedMove m = out_[i - 1];
            m.move = InverseOf(m.move);
            out_.push_back(m);
        }
    }
};

// How many moves and slice turns the input writes out to, counted up to just
// past the limit, so the sequence can be allotted its room at once.
struct Size {
    std::uint64_t moves = 0, turns = 0;
};

// Follows the same rules as Expander without writing anything. Every result is capped, so nested
// counts cannot overflow; a value just past the limit means "too long" and not the true size.
Size SizeOf(const std::vector<Node>& nodes, std::uint32_t index) {
    constexpr std::uint64_t kPast = kMaxSequenceMoves + 1;
    // The product, or the cap if it would be larger, decided by division to avoid overflow. The
    // cap is 3,000,003, so for a = 2 the largest b multiplied is 1,500,001. Zero is handled first
    // because it cannot divide.
    const auto times = [](std::uint64_t a, std::uint64_t b) { return a == 0 || b <= kPast * 3 / a ? a * b : kPast * 3; };
    const Node& n = nodes[index];
    Size size;
    switch (n.kind) {
        case NodeKind::Move: return {1, static_cast<std::uint64_t>(TurnsOf(n.move).count)};
        case NodeKind::Sequence:
            for (const std::uint32_t child : n.children) {
                const Size c = SizeOf(nodes, child);
                size.moves = std::min(size.moves + c.moves, kPast);
                // Turns get three times the cap of the moves, since a rotation is up to three
                // slice turns.
                size.turns = std::min(size.turns + c.turns, kPast * 3);
            }
            return size;
        case NodeKind::Group: {
            const Size body = SizeOf(nodes, n.children[0]);
            return {std::min(times(body.moves, n.count), kPast), times(body.turns, n.count)};
        }
        case NodeKind::Commutator:
        case NodeKind::Conjugate: {
            const Size a = SizeOf(nodes, n.children[0]), b = SizeOf(nodes, n.children[1]);
            // A commutator writes both parts twice, once forwards and once undone; a conjugate
            // writes A twice and B once.
            const std::uint64_t bTimes = n.kind == NodeKind::Commutator ? 2 : 1;
            return {std::min(2 * a.moves + bTimes * b.moves, kPast), std::min(2 * a.turns + bTimes * b.turns, kPast * 3)};
        }
    }
    return size;
}

// ---- the inverse as text

class Printer {
public:
    explicit Printer(const std::vector<Node>& nodes) : nodes_(nodes) {}
    std::string text;

    // Works on the tree rather than the flat moves, so brackets and counts survive and the text
    // stays about as long as the input. Comments and the original spacing are not in the tree and
    // are lost.
    void print(std::uint32_t index, bool inverse) {
        const Node& n = nodes_[index];
        switch (n.kind) {
            case NodeKind::Move: {
                const Move m = inverse ? InverseOf(n.move) : n.move;
                if (n.lowercase) {
                    text += static_cast<char>(LayerLetters[static_cast<std::size_t>(m.layer)] - 'A' + 'a');
                    // One quarter gets no suffix. A move written r3 has the same quarters as r'
                    // and comes out in the same way.
                    text += m.quarters == 2 ? "2" : m.quarters == kPrime ? "'" : "";
                } else {
                    text += MoveText(m);
                }
                break;
            }
            case NodeKind::Sequence: {
                bool first = true;
                const auto one = [&](std::uint32_t child) {
                    if (!first) text += ' ';
                    first = false;
                    print(child, inverse);
                };
                if (inverse)
                    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) one(*it);
                else
                    for (const std::uint32_t child : n.children) one(child);
                break;
            }
            case NodeKind::Group:
                // (A)n' undone is (A)n; (A)n undone is (A')n.
                text += '(';
                // No prime is printed after the group, since the direction goes into the body: (R
                // U)3 becomes (U' R')3, and (R U)3' becomes (R U)3.
                print(n.children[0], inverse != n.prime);
                text += ')';
                if (n.countWritten) text += std::to_string(n.count);
                break;
            case NodeKind::Commutator:
                text += '[';
                // Swapping the parts is the whole inverse: [R, U] becomes [U, R], with neither
                // part undone.
                print(n.children[inverse ? 1 : 0], false);
                text += ", ";
                print(n.children[inverse ? 0 : 1], false);
                text += ']';
                break;
            case NodeKind::Conjugate:
                text += '[';
                print(n.children[0], false);
                text += ": ";
                // Just the second part is undone: [R: U] becomes [R: U'].
                print(n.children[1], inverse);
                text += ']';
                break;
        }
    }

private:
    const std::vector<Node>& nodes_;
};

}  // namespace

// Splits a move into turns of single layers: a plain move is one, a wide move adds the middle
// layer, a rotation the opposite face as well. So y is U, E' and D'. The layers are parallel, so
// their order does not matter to the result.
MoveTurns TurnsOf(const Move& move) {
    MoveTurns t;
    const int q = move.quarters;
    Add(t, move.layer, q);
    // A slice has no row in kFaceAxes, so it is kept out here and gives its own turn alone.
    if (move.kind != MoveKind::Layer && static_cast<int>(move.layer) < kFaceLayerCount) {
        const FaceAxis& axis = AxisOf(move.layer);
        Add(t, axis.middle, axis.middleFollows ? q : -q);
        if (move.kind == MoveKind::Rotation) Add(t, axis.opposite, -q);
    }
    return t;
}

Move InverseOf(const Move& move) {
    Move m = move;
    // One and three quarters change places and two stays two. The outer remainder keeps zero at
    // zero, where 4 - 0 would give 4.
    m.quarters = static_cast<std::uint8_t>((4 - move.quarters % 4) % 4);
    return m;
}

std::string MoveText(const Move& move) {
    std::string s;
    if (move.kind == MoveKind::Rotation) {
        // Every layer other than R and U is written as z, so a rotation has to be stored with R, U
        // or F, as readMove and MoveForKey do.
        s += move.layer == Layer::R ? 'x' : move.layer == Layer::U ? 'y' : 'z';
    } else {
        s += LayerLetters[static_cast<std::size_t>(move.layer)];
        if (move.kind == MoveKind::Wide) s += 'w';
    }
    if (move.quarters == 2) s += '2';
    if (move.quarters == kPrime) s += '\'';
    return s;
}

std::optional<NotationError> InputTooLong(std::string_view input) {
    std::size_t characters = 0;
    // Counts the bytes that are not UTF-8 continuation bytes, one per code point, without
    // decoding. Invalid sequences do not matter here; the reader reports them with their place.
    for (const char b : input) characters += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
    if (characters <= kMaxInputCharacters) return std::nullopt;
    return InputTooLongError(characters);
}

NotationError InputTooLongError(std::size_t characters) {
    static_assert(kMaxInputCharacters == 4'000'000, "the limit is written out in the message");
    // The position and span keep their defaults, since the error belongs to the input as a whole.
    NotationError error;
    error.message = "Die Eingabe ist zu lang (" + GroupedNumber(characters) +
                    " Zeichen): eine Zugfolge darf h\u00F6chstens 4.000.000 Zeichen haben.";
    return error;
}

// Reads the tree, measures it, writes it out flat, then adds the slice turns. On an error both
// lists are returned empty.
ParsedMoves ParseMoves(std::string_view input) {
    ParsedMoves result;
    if ((result.error = InputTooLong(input))) return result;
    try {
        Reader reader(input);
        const std::uint32_t root = reader.readAll();
        const Size size = SizeOf(reader.nodes, root);
        // A size past the limit is capped and no use for reserving. Expander still runs then,
        // because it finds the place to blame.
        if (size.moves <= kMaxSequenceMoves) {
            result.moves.reserve(size.moves);
            result.turns.reserve(size.turns);
        }
        Expander(input, reader.nodes, result.moves).emit(root, false);
    } catch (const Failure& f) {
        result.moves.clear();
        // Clearing alone keeps the storage, which may have been reserved for up to a million
        // moves.
        result.moves.shrink_to_fit();
        result.error = f.error;
        return result;
    }
    // Ties each move to its stretch of the common list of turns. For R y U the turns begin at 0, 1
    // and 4, because the rotation takes three.
    for (PlacedMove& m : result.moves) {
        m.firstTurn = static_cast<std::uint32_t>(result.turns.size());
        const MoveTurns t = TurnsOf(m.move);
        m.turnCount = static_cast<std::uint8_t>(t.count);
        result.turns.insert(result.turns.end(), t.begin(), t.end());
    }
    return result;
}

InvertedText InvertNotation(std::string_view input) {
    InvertedText result;
    if ((result.error = InputTooLong(input))) return result;
    try {
        Reader reader(input);
        const std::uint32_t root = reader.readAll();
        // The inverse has as many moves as the input, so the input's size decides for both. When
        // it is too long, the expansion below throws and nothing is printed.
        if (SizeOf(reader.nodes, root).moves > kMaxSequenceMoves) {
            // Written out to its limit only to find the error the reader gives.
            std::vector<PlacedMove> flat;
            Expander(input, reader.nodes, flat).emit(root, false);
        }
        Printer printer(reader.nodes);
        printer.print(root, true);
        result.text = std::move(printer.text);
    } catch (const Failure& f) {
        result.error = f.error;
    }
    return result;
}

std::string NotationOf(const Turn& turn) {
    // A turn that LayerMoveOf cannot name gives an empty text, which AppendNotation skips without
    // leaving a double space.
    const auto m = LayerMoveOf(turn);
    if (!m) return {};
    return MoveText({MoveKind::Layer, m->layer, static_cast<std::uint8_t>(m->quarters)});
}

void AppendNotation(std::string& line, const Turn& turn) {
    const std::string s = NotationOf(turn);
    if (s.empty()) return;
    if (!line.empty()) line += ' ';
    line += s;
}

std::string HistoryLine(std::span<const Turn> turns) {
    std::string line;
    // A letter, at most one suffix and a space per turn, so three characters each are enough.
    line.reserve(turns.size() * 3);
    for (const Turn& t : turns) AppendNotation(line, t);
    return line;
}

// Gives one quarter clockwise, or anticlockwise with shift. Small and capital letters mean the
// same key, so a small letter does not ask for a wide move as it does in the notation.
std::optional<Move> MoveForKey(int key, bool shift) {
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    const std::uint8_t q = shift ? kPrime : 1;
    switch (key) {
        case 'X': return Move{MoveKind::Rotation, Layer::R, q};
        case 'Y': return Move{MoveKind::Rotation, Layer::U, q};
        case 'Z': return Move{MoveKind::Rotation, Layer::F, q};
        default: break;
    }
    // The remaining letters are looked up in LayerLetters, whose index is the Layer value, so
    // faces and slices are both found here.
    for (int i = 0; i < kLayerCount; ++i)
        if (LayerLetters[static_cast<std::size_t>(i)] == key) return Move{MoveKind::Layer, static_cast<Layer>(i), q};
    return std::nullopt;
}

// Changes the cube in place, turn by turn in the order given; an empty span leaves it as it is.
void ApplyTurns(CubeFaces& cube, std::span<const Turn> turns) {
    for (const Turn& t : turns) TurnSlice(cube, t);
}
