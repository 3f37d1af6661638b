/*
 * Spreads a seed over the state, then hands out the state's words in turn, each scrambled on the
 * way, and renews them all when none is left.
 */
#include "engine/MersenneTwister.h"

namespace {

constexpr int SHIFT_WORDS = 397;
constexpr DWORD MATRIX_A = 0x9908B0DF;

DWORD Twist(DWORD u, DWORD v) {
    DWORD mixed = (u & 0x80000000u) | (v & 0x7FFFFFFFu);
    return (mixed >> 1) ^ ((v & 1u) ? MATRIX_A : 0u);
}

} // namespace

void CMersenneTwister::Seed(DWORD dwSeed) {
    m_state[0] = dwSeed;
    for (int i = 1; i < STATE_WORDS; ++i) {
        DWORD previous = m_state[i - 1];
        m_state[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<DWORD>(i);
    }
    // The next draw counts this down to 0 and so refills before it reads the null m_pNext.
    m_left = 1;
    m_pNext = nullptr;
}

void CMersenneTwister::Refill() {
    m_left = STATE_WORDS;
    m_pNext = m_state;
    int k = 0;
    // The last k here is 226, which reads word 623; 227 would read past the end.
    for (; k < STATE_WORDS - SHIFT_WORDS; ++k)
        m_state[k] = m_state[k + SHIFT_WORDS] ^ Twist(m_state[k], m_state[k + 1]);
    // From here on the word SHIFT_WORDS ahead wraps round to one renewed above.
    for (; k < STATE_WORDS - 1; ++k)
        m_state[k] = m_state[k + SHIFT_WORDS - STATE_WORDS] ^ Twist(m_state[k], m_state[k + 1]);
    // The last word's neighbour is word 0, already renewed above.
    m_state[STATE_WORDS - 1] =
        m_state[SHIFT_WORDS - 1] ^ Twist(m_state[STATE_WORDS - 1], m_state[0]);
}

DWORD CMersenneTwister::NextWord() {
    if (--m_left == 0)
        Refill();
    DWORD y = *m_pNext++;
    // Only the copy is scrambled: the next renewal needs the stored word as it is.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

double CMersenneTwister::NextFraction() {
    return FractionOf(NextWord());
}
