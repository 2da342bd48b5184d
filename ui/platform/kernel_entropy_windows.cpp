// The kernel's generator on Windows, read with BCryptGenRandom.
#include <windows.h>
// After windows.h, which defines what bcrypt.h builds on.
#include <bcrypt.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "kernel_entropy.h"
#include "ui/runtime_error.h"

namespace ui {

void KernelEntropy::fill(void* bytes, std::size_t size) {
    auto* next = static_cast<unsigned char*>(bytes);
    while (size > 0) {
        const ULONG part =
            static_cast<ULONG>(std::min<std::size_t>(size, std::numeric_limits<ULONG>::max()));
        const NTSTATUS status =
            BCryptGenRandom(nullptr, next, part, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (status < 0) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
            throw RuntimeError(
                5, std::string("Генератор случайных чисел системы недоступен: ") + code);
        }
        next += part;
        size -= part;
    }
}

}  // namespace ui
