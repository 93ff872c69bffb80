// AES-128 after FIPS-197, kept small: the S-box is derived once from the field inverse instead of typed in.
#include "core/smartcube/aes128.h"

namespace smartcube {
namespace {

constexpr std::uint8_t Times2(std::uint8_t x) { return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0)); }

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b) {
        if (b & 1) product ^= a;
        a = Times2(a);
        b >>= 1;
    }
    return product;
}

struct Boxes {
    std::array<std::uint8_t, 256> forward{};
    std::array<std::uint8_t, 256> inverse{};
};

constexpr std::uint8_t RotateLeft(std::uint8_t x, int n) { return static_cast<std::uint8_t>((x << n) | (x >> (8 - n))); }

constexpr Boxes MakeBoxes() {
    Boxes boxes;
    for (int i = 0; i < 256; ++i) {
        std::uint8_t inverse = 0;
        for (int j = 1; j < 256 && i != 0; ++j) {
            if (Multiply(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j)) == 1) {
                inverse = static_cast<std::uint8_t>(j);
                break;
            }
        }
        const std::uint8_t s = inverse ^ RotateLeft(inverse, 1) ^ RotateLeft(inverse, 2) ^ RotateLeft(inverse, 3) ^
                               RotateLeft(inverse, 4) ^ 0x63;
        boxes.forward[i] = s;
        boxes.inverse[s] = static_cast<std::uint8_t>(i);
    }
    return boxes;
}

const Boxes& SBoxes() {
    static const Boxes boxes = MakeBoxes();
    return boxes;
}

void AddRoundKey(Block& state, const Block& key) {
    for (int i = 0; i < 16; ++i) state[i] ^= key[i];
}

// The state is column-major: byte 4 * column + row.
void ShiftRows(Block& s, bool inverse) {
    Block t = s;
    for (int row = 1; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            const int from = inverse ? (column - row + 4) % 4 : (column + row) % 4;
            s[4 * column + row] = t[4 * from + row];
        }
}

void MixColumns(Block& s, bool inverse) {
    for (int c = 0; c < 4; ++c) {
        std::uint8_t* col = &s[4 * c];
        const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        if (!inverse) {
            col[0] = Multiply(a0, 2) ^ Multiply(a1, 3) ^ a2 ^ a3;
            col[1] = a0 ^ Multiply(a1, 2) ^ Multiply(a2, 3) ^ a3;
            col[2] = a0 ^ a1 ^ Multiply(a2, 2) ^ Multiply(a3, 3);
            col[3] = Multiply(a0, 3) ^ a1 ^ a2 ^ Multiply(a3, 2);
        } else {
            col[0] = Multiply(a0, 14) ^ Multiply(a1, 11) ^ Multiply(a2, 13) ^ Multiply(a3, 9);
            col[1] = Multiply(a0, 9) ^ Multiply(a1, 14) ^ Multiply(a2, 11) ^ Multiply(a3, 13);
            col[2] = Multiply(a0, 13) ^ Multiply(a1, 9) ^ Multiply(a2, 14) ^ Multiply(a3, 11);
            col[3] = Multiply(a0, 11) ^ Multiply(a1, 13) ^ Multiply(a2, 9) ^ Multiply(a3, 14);
        }
    }
}

}  // namespace

Aes128::Aes128(const Block& key) {
    const auto& box = SBoxes().forward;
    roundKeys_[0] = key;
    std::uint8_t rcon = 1;
    for (int round = 1; round <= 10; ++round) {
        const Block& previous = roundKeys_[round - 1];
        Block& next = roundKeys_[round];
        std::array<std::uint8_t, 4> word{box[previous[13]], box[previous[14]], box[previous[15]], box[previous[12]]};
        word[0] ^= rcon;
        rcon = Times2(rcon);
        for (int i = 0; i < 4; ++i) next[i] = previous[i] ^ word[i];
        for (int i = 4; i < 16; ++i) next[i] = previous[i] ^ next[i - 4];
    }
}

Block Aes128::encrypt(Block s) const {
    const auto& box = SBoxes().forward;
    AddRoundKey(s, roundKeys_[0]);
    for (int round = 1; round <= 10; ++round) {
        for (auto& b : s) b = box[b];
        ShiftRows(s, false);
        if (round != 10) MixColumns(s, false);
        AddRoundKey(s, roundKeys_[round]);
    }
    return s;
}

Block Aes128::decrypt(Block s) const {
    const auto& box = SBoxes().inverse;
    AddRoundKey(s, roundKeys_[10]);
    for (int round = 9; round >= 0; --round) {
        ShiftRows(s, true);
        for (auto& b : s) b = box[b];
        AddRoundKey(s, roundKeys_[round]);
        if (round != 0) MixColumns(s, true);
    }
    return s;
}

}  // namespace smartcube
