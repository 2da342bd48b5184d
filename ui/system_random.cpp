// Uniform draws from the operating system's cryptographic generator.
#include "system_random.h"

namespace ui {

SystemRandom::SystemRandom() : m_source(&m_kernel) {}

float SystemRandom::draw() {
    if (m_next == m_block.size()) {
        m_source->fill(m_block.data(), sizeof m_block);
        m_next = 0;
    }
    // The top 24 bits: a multiple of 2^-24 in [0, 1), exact in single precision.
    return static_cast<float>(m_block[m_next++] >> 8) * 0x1p-24f;
}

}  // namespace ui
