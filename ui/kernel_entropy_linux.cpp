// The kernel's generator on Linux, read with getrandom(2).
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "kernel_entropy.h"
#include "runtime_error.h"

namespace ui {

void KernelEntropy::fill(void* bytes, std::size_t size) {
    auto* next = static_cast<unsigned char*>(bytes);
    while (size > 0) {
        // Blocks only until the kernel's pool is first initialised, early at boot. A signal
        // may cut a read of more than 256 bytes short: the rest is read again.
        const ssize_t got = getrandom(next, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw RuntimeError(5, std::string("Генератор случайных чисел системы недоступен: ") +
                                      std::strerror(errno));
        }
        next += got;
        size -= static_cast<std::size_t>(got);
    }
}

}  // namespace ui
