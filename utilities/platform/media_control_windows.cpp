// The media control commands on Windows: the command string, re-encoded to the ANSI code
// page, through mciSendStringA.
#include "media_control_windows.h"

#include <windows.h>

#include <mmsystem.h>

#include <new>

#include "utf16_windows.h"

namespace utilities {

namespace {

// Characters that the code page cannot hold become its default character: the command
// then fails in winmm with a code instead of here.
std::string toAnsi(const std::string& utf8) {
    const std::wstring wide = toWide(utf8);
    if (wide.empty()) return {};
    const int wideSize = static_cast<int>(wide.size());
    const int ansiSize =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    if (ansiSize <= 0) return {};
    std::string ansi(static_cast<std::size_t>(ansiSize), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, ansi.data(), ansiSize, nullptr, nullptr);
    return ansi;
}

}  // namespace

int WindowsMediaControl::send(const std::string& command) {
    try {
        const std::string ansi = toAnsi(command);
        // No reply buffer and no notification window: callers only want the code.
        return static_cast<int>(mciSendStringA(ansi.c_str(), nullptr, 0, nullptr));
    } catch (const std::bad_alloc&) {
        return static_cast<int>(MCIERR_OUT_OF_MEMORY);
    }
}

}  // namespace utilities
