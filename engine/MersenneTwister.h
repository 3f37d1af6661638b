#pragma once
// MT19937, the 32-bit Mersenne Twister, in the shape of its reference code: a
// count of the words left and a pointer to the next one, and the whole state
// renewed at once when the count runs out. For every seed its words equal the
// reference code's genrand_int32 after init_genrand, and its fractions its
// genrand_real2.

#include "platform/system/base/WinTypes.h"

class CMersenneTwister {
  public:
    static constexpr int STATE_WORDS = 624;

    // Seeded with 5489, the reference code's seed when none is given.
    CMersenneTwister() { Seed(5489); }
    // m_pNext points into this object's own state.
    CMersenneTwister(const CMersenneTwister&) = delete;
    CMersenneTwister& operator=(const CMersenneTwister&) = delete;

    // Fills the state from the seed, every value 0 included. No word is ready
    // afterwards: the next draw renews the state first.
    void Seed(DWORD dwSeed);
    // Renews all 624 words in place; the next word handed out is word 0.
    void Refill();
    DWORD NextWord();
    // The next word as a fraction (FractionOf).
    double NextFraction();

    // The word, as an unsigned value, times 2^-32: exact, in [0, 1 - 2^-32], never 1.
    static double FractionOf(DWORD dwWord) {
        return static_cast<double>(dwWord) * (1.0 / 4294967296.0);
    }

  private:
    DWORD m_state[STATE_WORDS];
    // Words left before the next renewal, plus one: 1 after seeding, 624 after
    // a renewal; between draws m_pNext's index + m_left is 625.
    int m_left;
    DWORD* m_pNext;
};
