// Building blocks the families share: bit fields, the pieces-to-stickers conversion, the
// checksums and the GAN-style cipher. Internal to core/smartcube.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/smartcube/aes128.h"
#include "core/smartcube/smartcube.h"

namespace smartcube::detail {

// Big-endian bit fields as the cubes pack them: bit 0 is the top bit of byte 0.
class Bits {
public:
    explicit Bits(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t size() const { return bytes_.size() * 8; }
    // `count` (at most 32) bits from `start`; bits past the end read as 0.
    std::uint32_t get(std::size_t start, int count) const;
    // A 16- or 32-bit word stored little-endian from bit `start` (byte order reversed).
    std::uint32_t little(std::size_t start, int count) const;

private:
    std::span<const std::uint8_t> bytes_;
};

// [corner][sticker]: the facelet indices of the eight corners (URF UFL ULB UBR DFR DLF DBL DRB,
// first the U/D sticker, then clockwise) and of the twelve edges (UR UF UL UB DR DF DL DB FR FL BL BR).
using CornerMap = std::array<std::array<int, 3>, 8>;
using EdgeMap = std::array<std::array<int, 2>, 12>;
extern const CornerMap KociembaCorners;
extern const EdgeMap KociembaEdges;

// The 54-letter state from corner/edge permutation and orientation; nullopt where the numbers
// are not permutations, out of range or with an impossible twist or flip sum.
std::optional<std::string> PiecesToFacelets(std::span<const int> cp, std::span<const int> co, std::span<const int> ep,
                                            std::span<const int> eo, const CornerMap& corners = KociembaCorners,
                                            const EdgeMap& edges = KociembaEdges);

std::uint16_t Crc16Modbus(std::span<const std::uint8_t> data);
std::uint16_t Crc16CcittFalse(std::span<const std::uint8_t> data);

// AES-128 CBC over the first 16 bytes and again over the last 16 (overlapping), each chunk
// with the same IV; the key and IV have the address added to their first six bytes. GAN
// Gen2-4 and MoYu32 use it with their own base keys.
class SaltedCipher {
public:
    SaltedCipher(const Block& key, const Block& iv, const Mac& mac);
    Bytes encrypt(Bytes data) const;   // unchanged when shorter than 16 bytes
    Bytes decrypt(Bytes data) const;

private:
    Aes128 aes_;
    Block iv_;
};

Write MakeWrite(std::string_view characteristic, Bytes bytes);

// A UUID as we compare them: lower case, without the braces Qt writes around it.
std::string Uuid(std::string_view text);

}  // namespace smartcube::detail
