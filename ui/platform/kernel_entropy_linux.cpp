// The kernel's generator on Linux, read with getrandom(2).
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "kernel_entropy.h"
#include "ui/runtime_error.h"

namespace ui {

std::string describeGetrandomFailure(int error) {
    std::string reason;
    switch (error) {
        case ENOSYS:
            reason = "в ядре системы нет вызова getrandom, оно слишком старое";
            break;
        case EPERM:
            reason = "вызов getrandom запрещён песочницей, в которой запущена программа";
            break;
        default:
            reason = "ядро не выдало случайные байты";
            break;
    }
    const char* name = strerrorname_np(error);
    return "Генератор случайных чисел системы недоступен: " + reason + " (" +
           (name ? std::string(name) : "ошибка " + std::to_string(error)) + ")";
}

void KernelEntropy::fill(void* bytes, std::size_t size) {
    auto* next = static_cast<unsigned char*>(bytes);
    while (size > 0) {
        // Blocks only until the kernel's pool is first initialised, early at boot. A signal
        // may cut a read of more than 256 bytes short: the rest is read again.
        const ssize_t got = getrandom(next, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw RuntimeError(5, describeGetrandomFailure(errno));
        }
        next += got;
        size -= static_cast<std::size_t>(got);
    }
}

}  // namespace ui
