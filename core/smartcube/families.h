// The decoders of each family, made by MakeDecoder. Internal to core/smartcube.
#pragma once

#include <memory>

#include "core/smartcube/smartcube.h"

namespace smartcube::detail {

std::unique_ptr<Decoder> MakeGanDecoder(Family family, const Mac& mac, bool aiCube);
std::unique_ptr<Decoder> MakeGiikerDecoder();
std::unique_ptr<Decoder> MakeGoCubeDecoder();
std::unique_ptr<Decoder> MakeMoYu32Decoder(const Mac& mac);
std::unique_ptr<Decoder> MakeQiYiDecoder(const Mac& mac);

}  // namespace smartcube::detail
