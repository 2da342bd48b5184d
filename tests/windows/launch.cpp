// Runs a command line as Windows would and exits with its exit code, for the wine check of
// the installer (scripts/windows_check.sh); never shipped.
//
//   launch [--standard-user] --line "COMMAND LINE"
//   launch [--standard-user] --registered HKCU|HKLM VALUE
//
// --line passes the command line to CreateProcess as it is: wine, started from a shell,
// would quote an argument with spaces such as /D=C:\Мои программы\randgen, which NSIS then
// does not read. --registered runs the line that the installation registered under
// Software\Microsoft\Windows\CurrentVersion\Uninstall\randgen, as Apps & Features or a
// deployment tool runs it.
//
// --standard-user runs it with the Administrators group for deny only and no privileges but
// the standard ones, which is how a standard user's token looks to the installer (NSIS's
// UserInfo then reports "User"). Wine grants files to every token alike, so only the
// installer's decisions are a standard user's, not what the file system would refuse.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

int usage() {
    std::fputs(
        "usage: launch [--standard-user] --line \"COMMAND LINE\"\n"
        "       launch [--standard-user] --registered HKCU|HKLM VALUE\n",
        stderr);
    return 125;
}

bool registered(const wchar_t* hive, const wchar_t* value, std::wstring& line) {
    HKEY root = nullptr;
    if (std::wcscmp(hive, L"HKCU") == 0) root = HKEY_CURRENT_USER;
    if (std::wcscmp(hive, L"HKLM") == 0) root = HKEY_LOCAL_MACHINE;
    if (!root) return false;
    wchar_t text[2048];
    DWORD size = sizeof text;
    if (RegGetValueW(root, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\randgen",
                     value, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return false;
    line = text;
    return true;
}

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

HANDLE standardUserToken() {
    HANDLE own = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &own)) return nullptr;
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    HANDLE restricted = nullptr;
    if (CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size)) {
        SID_AND_ATTRIBUTES denyOnly{administrators, 0};
        if (!CreateRestrictedToken(own, DISABLE_MAX_PRIVILEGE, 1, &denyOnly, 0, nullptr, 0, nullptr,
                                   &restricted))
            restricted = nullptr;
    }
    CloseHandle(own);
    return restricted;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    SetConsoleOutputCP(CP_UTF8);
    int next = 1;
    const bool standardUser = argc > next && std::wcscmp(argv[next], L"--standard-user") == 0;
    if (standardUser) ++next;
    std::wstring line;
    if (argc == next + 2 && std::wcscmp(argv[next], L"--line") == 0) {
        line = argv[next + 1];
    } else if (argc == next + 3 && std::wcscmp(argv[next], L"--registered") == 0) {
        if (!registered(argv[next + 1], argv[next + 2], line)) {
            std::fprintf(stderr, "launch: nothing registered as %s\n",
                         utf8(argv[next + 2]).c_str());
            return 124;
        }
    } else {
        return usage();
    }
    std::printf("launch: %s%s\n", utf8(line).c_str(), standardUser ? " (standard user)" : "");
    std::fflush(stdout);

    HANDLE token = nullptr;
    if (standardUser && !(token = standardUserToken())) {
        std::fprintf(stderr, "launch: no standard user's token (%lu)\n", GetLastError());
        return 123;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = token
                             ? CreateProcessAsUserW(token, nullptr, line.data(), nullptr, nullptr,
                                                    FALSE, 0, nullptr, nullptr, &startup, &process)
                             : CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0,
                                              nullptr, nullptr, &startup, &process);
    if (!started) {
        std::fprintf(stderr, "launch: not started (%lu)\n", GetLastError());
        return 122;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
