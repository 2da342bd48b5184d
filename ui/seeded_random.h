// The random source: seeded once from the operating system, with the clock reading
// mixed into its state before every draw.
#pragma once

#include <cstdint>

#include "services.h"

namespace ui {

class SeededRandom : public Random {
public:
    explicit SeededRandom(const Clock& clock);
    // A fixed seed, for repeatable statistics.
    SeededRandom(const Clock& clock, std::uint64_t seed);

    float draw() override;

private:
    const Clock* m_clock;
    std::uint64_t m_state;
};

}  // namespace ui
