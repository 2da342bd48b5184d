// UTF-8 to UTF-16 and back, for the Win32 calls of the Windows layers: the program's texts
// are UTF-8, Windows' wide calls take and give UTF-16.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace utilities {

// "" for an empty text, or one Windows cannot convert.
inline std::wstring toWide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int utf8Size = static_cast<int>(utf8.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), utf8Size, nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), utf8Size, wide.data(), size);
    return wide;
}

inline std::string toUtf8(const wchar_t* text, std::size_t length) {
    if (!text || length == 0) return {};
    const int wideSize = static_cast<int>(length);
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, wideSize, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wideSize, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

}  // namespace utilities
