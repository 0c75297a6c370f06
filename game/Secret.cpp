// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Secret.h"

#include "platform/StrToInt.h"

namespace quirindo {

SecretDraw DrawForSeed(std::uint32_t t)
{
    SecretDraw d{};
    // Seed: low half = t, high half = 0; one 32-bit step of the low half alone.
    std::uint32_t low = t;
    std::uint32_t high = 0;
    low = low * 0x015A4E35u + 1u;
    d.low = low;

    // Draw: one step of the whole 64-bit state; r is the new high half
    // without its top bit.
    std::uint64_t state = (std::uint64_t{high} << 32) | low;
    state = state * 0x0000015A00004E35ull + 1u;
    d.high = static_cast<std::uint32_t>(state >> 32);
    d.r = d.high & 0x7FFFFFFFu;

    d.secret = static_cast<std::int32_t>(d.r % 10000u);
    d.SecretText = std::to_string(d.secret);

    // Split: the missing leading positions of a shorter text are 0.
    const std::size_t length = d.SecretText.size();  // 1..4
    d.digits = {0, 0, 0, 0};
    for (std::size_t i = 0; i < length; ++i) {
        d.digits[4 - length + i] = StrToInt(d.SecretText.substr(i, 1));
    }
    for (std::int32_t digit : d.digits) {
        d.caption += std::to_string(digit);
    }
    return d;
}

}  // namespace quirindo
