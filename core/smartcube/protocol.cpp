// Shared building blocks of the smart-cube protocols.
#include "core/smartcube/protocol.h"

#include <algorithm>

namespace smartcube::detail {

// Reads packed bit fields, turns piece arrangements into sticker strings, and supplies checksums
// and a block cipher. Decrypted bytes can be read through Bits, which only borrows them, so the
// buffer must outlive it. PiecesToFacelets takes permutations and orientations and refuses
// impossible ones instead of repairing them. SaltedCipher mixes the address into key and IV once,
// at construction, and uses both in either direction.
std::uint32_t Bits::get(std::size_t start, int count) const {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t bit = start + static_cast<std::size_t>(i);
        const std::size_t byte = bit / 8;
        // Bits past the end enter as 0, so a short frame does not show in the result. For bytes A5
        // 3C, get(4, 8) joins the nibbles 5 and 3 to 0x53.
        const int set = byte < bytes_.size() ? (bytes_[byte] >> (7 - bit % 8)) & 1 : 0;
        value = (value << 1) | static_cast<std::uint32_t>(set);
    }
    return value;
}

std::uint32_t Bits::little(std::size_t start, int count) const {
    std::uint32_t value = 0;
    for (int i = 0; i < count / 8; ++i) value |= get(start + 8 * static_cast<std::size_t>(i), 8) << (8 * i);
    return value;
}

// An index divided by 9 gives the face in URFDLB order: 8, 9 and 20 lie on U, R and F.
// PiecesToFacelets relies on this.
const CornerMap KociembaCorners{{
    {8, 9, 20},    // URF
    {6, 18, 38},   // UFL
    {0, 36, 47},   // ULB
    {2, 45, 11},   // UBR
    {29, 26, 15},  // DFR
    {27, 44, 24},  // DLF
    {33, 53, 42},  // DBL
    {35, 17, 51},  // DRB
}};

const EdgeMap KociembaEdges{{
    {5, 10},   // UR
    {7, 19},   // UF
    {3, 37},   // UL
    {1, 46},   // UB
    {32, 16},  // DR
    {28, 25},  // DF
    {30, 43},  // DL
    {34, 52},  // DB
    {23, 12},  // FR
    {21, 41},  // FL
    {50, 39},  // BL
    {48, 14},  // BR
}};

namespace {

bool IsPermutation(std::span<const int> p) {
    std::array<bool, 12> seen{};
    for (int v : p) {
        if (v < 0 || v >= static_cast<int>(p.size()) || seen[v]) return false;
        seen[v] = true;
    }
    return true;
}

}  // namespace

std::optional<std::string> PiecesToFacelets(std::span<const int> cp, std::span<const int> co, std::span<const int> ep,
                                            std::span<const int> eo, const CornerMap& corners, const EdgeMap& edges) {
    // The sizes come first because IsPermutation has room for 12 flags only.
    if (cp.size() != 8 || co.size() != 8 || ep.size() != 12 || eo.size() != 12) return std::nullopt;
    if (!IsPermutation(cp) || !IsPermutation(ep)) return std::nullopt;
    int twist = 0, flip = 0;
    for (int v : co) {
        if (v < 0 || v > 2) return std::nullopt;
        twist += v;
    }
    for (int v : eo) {
        if (v < 0 || v > 1) return std::nullopt;
        flip += v;
    }
    if (twist % 3 != 0 || flip % 2 != 0) return std::nullopt;
    constexpr std::string_view faces = "URFDLB";
    std::string f(54, ' ');
    for (int i = 0; i < 54; ++i) f[i] = faces[i / 9];
    // Slot i shows piece cp[i], its stickers moved on by co[i]. With cp[0] = 0 and co[0] = 1, the
    // U sticker lands on index 9, R on 20 and F on 8. Centres keep the letter set above.
    for (int i = 0; i < 8; ++i)
        for (int p = 0; p < 3; ++p) f[corners[i][(p + co[i]) % 3]] = faces[corners[cp[i]][p] / 9];
    for (int i = 0; i < 12; ++i)
        for (int p = 0; p < 2; ++p) f[edges[i][(p + eo[i]) % 2]] = faces[edges[ep[i]][p] / 9];
    return f;
}

// Works low bit first, so a frame followed by its CRC, low byte first, gives 0.
std::uint16_t Crc16Modbus(std::span<const std::uint8_t> data) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : data) {
        crc ^= b;
        for (int j = 0; j < 8; ++j) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

std::uint16_t Crc16CcittFalse(std::span<const std::uint8_t> data) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : data) {
        crc ^= static_cast<std::uint16_t>(b << 8);
        for (int j = 0; j < 8; ++j)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021) : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

namespace {

// Only the first six bytes change. 200 + 100 gives 300 % 255 = 45, and a sum of 255 becomes 0.
Block Salted(Block base, const Mac& mac) {
    // The address enters in reverse byte order; the sum wraps at 255, not 256.
    for (int i = 0; i < 6; ++i) base[i] = static_cast<std::uint8_t>((base[i] + mac[5 - i]) % 255);
    return base;
}

}  // namespace

SaltedCipher::SaltedCipher(const Block& key, const Block& iv, const Mac& mac)
    : aes_(Salted(key, mac)), iv_(Salted(iv, mac)) {}

Bytes SaltedCipher::encrypt(Bytes data) const {
    if (data.size() < 16) return data;
    auto chunk = [&](std::size_t offset) {
        Block b;
        for (int i = 0; i < 16; ++i) b[i] = data[offset + i] ^ iv_[i];
        b = aes_.encrypt(b);
        std::copy(b.begin(), b.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    chunk(0);
    // With 20 bytes the second chunk covers 4 to 19, so bytes 4 to 15 are encrypted twice.
    if (data.size() > 16) chunk(data.size() - 16);
    return data;
}

Bytes SaltedCipher::decrypt(Bytes data) const {
    if (data.size() < 16) return data;
    auto chunk = [&](std::size_t offset) {
        Block b;
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), 16, b.begin());
        b = aes_.decrypt(b);
        for (int i = 0; i < 16; ++i) data[offset + i] = b[i] ^ iv_[i];
    };
    // The tail was encrypted last and must be undone first; otherwise the overlap would still be
    // sealed when the first chunk is decrypted.
    if (data.size() > 16) chunk(data.size() - 16);
    chunk(0);
    return data;
}

Write MakeWrite(std::string_view characteristic, Bytes bytes) { return Write{std::string(characteristic), std::move(bytes)}; }

std::string Uuid(std::string_view text) {
    // Braces go only as a pair; a single one stays and makes the comparison fail.
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace smartcube::detail
