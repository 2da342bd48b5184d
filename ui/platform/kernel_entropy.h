// Random bytes straight from the operating system's kernel generator: getrandom(2) on
// Linux, BCryptGenRandom on Windows, never a processor instruction taken directly.
#pragma once

#include <cstddef>
#include <string>

namespace ui {

// Where random bytes come from; tests hand in their own.
class EntropySource {
public:
    virtual ~EntropySource() = default;
    // Fills all size bytes; a failure raises RuntimeError.
    virtual void fill(void* bytes, std::size_t size) = 0;
};

class KernelEntropy : public EntropySource {
public:
    void fill(void* bytes, std::size_t size) override;
};

#if defined(__linux__)
// What the user reads when getrandom(2) fails with this errno: a Russian reason, the
// error's name in brackets.
std::string describeGetrandomFailure(int error);
#endif

}  // namespace ui
