// The random source: seeded once, re-seeded from the clock by mixing, never by restarting.
#include "seeded_random.h"

#include <bit>
#include <random>

namespace ui {
namespace {

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t osSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

SeededRandom::SeededRandom(const Clock& clock) : SeededRandom(clock, osSeed()) {}

SeededRandom::SeededRandom(const Clock& clock, std::uint64_t seed)
    : m_clock(&clock), m_state(mix(seed)) {}

float SeededRandom::draw() {
    // Mixing the reading in keeps the sequence going: two draws within one clock reading
    // still differ, where restarting from the reading would repeat the same value.
    m_state ^= mix(std::bit_cast<std::uint64_t>(m_clock->secondsOfDay()));
    m_state += 0x9E3779B97F4A7C15ULL;
    return static_cast<float>(mix(m_state) >> 40) * 0x1p-24f;
}

}  // namespace ui
