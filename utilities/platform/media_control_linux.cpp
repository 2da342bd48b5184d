// The CD window's media control commands on Linux.
#include "media_control_linux.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <sstream>
#include <vector>

namespace utilities {
namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> words(const std::string& command) {
    std::istringstream in(command);
    std::vector<std::string> result;
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

// "f:", "f:/", "f:/:" or "f:\:": the drive letter, or 0 when the name is no drive.
char driveLetter(const std::string& name) {
    if (name.size() < 2 || !std::isalpha(static_cast<unsigned char>(name[0])) || name[1] != ':')
        return 0;
    const std::string rest = name.substr(2);
    if (rest != "" && rest != "/" && rest != "\\" && rest != "/:" && rest != "\\:") return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
}

std::string cdDevice() {
    const QSettings settings(QStringLiteral("randgen"), QStringLiteral("randgen"));
    const QString device = settings.value(QStringLiteral("cdrom/device")).toString();
    return device.isEmpty() ? std::string("/dev/cdrom") : device.toStdString();
}

}  // namespace

LinuxMediaControl::LinuxMediaControl(Door door)
    : m_door(door ? std::move(door) : Door([](const std::string& device, bool open) {
          return moveDoor(device, open);
      })) {}

int LinuxMediaControl::send(const std::string& command) {
    const std::vector<std::string> w = words(command);
    if (w.size() == 6 && lower(w[0]) == "open" && lower(w[2]) == "alias" && lower(w[4]) == "type" &&
        lower(w[5]) == "cdaudio") {
        if (driveLetter(w[1]) != 'f') return kInvalidDeviceName;
        const std::string alias = lower(w[3]);
        if (m_aliases.contains(alias)) return kDuplicateAlias;
        m_aliases[alias] = cdDevice();
        return 0;
    }
    if (w.size() == 4 && lower(w[0]) == "set" && lower(w[2]) == "door") {
        const std::string state = lower(w[3]);
        if (state != "open" && state != "closed") return kUnrecognizedCommand;
        const auto device = m_aliases.find(lower(w[1]));
        if (device == m_aliases.end()) return kInvalidDeviceId;
        return m_door(device->second, state == "open");
    }
    return kUnrecognizedCommand;
}

int LinuxMediaControl::realIoctl(int fd, unsigned long request) {
    return ::ioctl(fd, request, 0);
}

int LinuxMediaControl::moveDoor(const std::string& device, bool open, const Ioctl& ioctl) {
    // Non-blocking, so that a drive without a disc answers at once.
    const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return kDeviceNotReady;
    struct stat info {};
    // The CD-ROM ioctl numbers mean other things to other drivers: block devices only.
    if (::fstat(fd, &info) != 0 || !S_ISBLK(info.st_mode)) {
        ::close(fd);
        return kUnsupportedFunction;
    }
    const int result = ioctl(fd, open ? CDROMEJECT : CDROMCLOSETRAY);
    const int error = errno;
    ::close(fd);
    if (result == 0) return 0;
    return error == ENOTTY || error == EINVAL ? kUnsupportedFunction : kHardware;
}

}  // namespace utilities
