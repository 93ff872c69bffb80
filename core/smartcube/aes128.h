// AES-128 on single 16-byte blocks: the smart cubes' ciphers (GAN, MoYu32, QiYi) build their modes from it.
#pragma once

#include <array>
#include <cstdint>

namespace smartcube {

using Block = std::array<std::uint8_t, 16>;

class Aes128 {
public:
    explicit Aes128(const Block& key);
    Block encrypt(Block block) const;
    Block decrypt(Block block) const;

private:
    std::array<Block, 11> roundKeys_{};
};

}  // namespace smartcube
