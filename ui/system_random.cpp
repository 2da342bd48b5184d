// The operating system's cryptographic generator, through Qt.
#include "system_random.h"

#include <QRandomGenerator>

namespace ui {

float SystemRandom::draw() {
    if (m_next == m_block.size()) {
        QRandomGenerator::system()->fillRange(m_block.data(), m_block.size());
        m_next = 0;
    }
    // The top 24 bits: a multiple of 2^-24 in [0, 1), exact in single precision.
    return static_cast<float>(m_block[m_next++] >> 8) * 0x1p-24f;
}

}  // namespace ui
