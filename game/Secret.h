// SPDX-License-Identifier: GPL-3.0-or-later
// Secret: the number to guess, 0..9999, drawn from the clock second by a
// 64-bit linear congruential generator, kept as text and as four digits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quirindo {

// Digit1..Digit4: thousands, hundreds, tens, units (positions 1..4).
using Digits = std::array<std::int32_t, 4>;

// Everything one draw computes from the seed t (the clock second's low 32 bits).
struct SecretDraw {
    std::uint32_t low;       // low half of the state after seeding
    std::uint32_t high;      // high half after the 64-bit step
    std::uint32_t r;         // high with its top bit cleared, 0..2^31-1
    std::int32_t secret;     // r mod 10000
    std::string SecretText;  // secret in decimal, no leading zeros, 1..4 characters
    Digits digits;           // Digit1..Digit4
    std::string caption;     // the four digits as four characters, e.g. "0053"
};

// The draw for seed t. Depends on t alone: the generator is seeded afresh
// before every draw, so two draws in the same second give the same secret.
SecretDraw DrawForSeed(std::uint32_t t);

// The secret of the current game, as the last draw left it.
struct Secret {
    std::string SecretText;  // empty before the first draw
    std::int32_t Digit1 = 0;
    std::int32_t Digit2 = 0;
    std::int32_t Digit3 = 0;
    std::int32_t Digit4 = 0;

    Digits AllDigits() const { return {Digit1, Digit2, Digit3, Digit4}; }
};

}  // namespace quirindo
