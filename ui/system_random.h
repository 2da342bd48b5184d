// The program's random source: the operating system's cryptographic generator, so that one
// stretch of results tells nothing about the next (people take PIN codes from it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/kernel_entropy.h"
#include "services.h"

namespace ui {

class SystemRandom : public Random {
public:
    // The kernel's generator unless a test names another source; the source outlives this.
    SystemRandom();
    explicit SystemRandom(EntropySource& source) : m_source(&source) {}
    // A copy would go on reading the original's kernel source.
    SystemRandom(const SystemRandom&) = delete;
    SystemRandom& operator=(const SystemRandom&) = delete;

    float draw() override;

private:
    KernelEntropy m_kernel;
    EntropySource* m_source;
    // Fetched a block at a time: one system call per 256 draws instead of one per draw.
    std::array<std::uint32_t, 256> m_block{};
    std::size_t m_next = m_block.size();
};

}  // namespace ui
