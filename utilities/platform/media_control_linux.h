// The media control commands of the CD window, carried out on Linux: a small interpreter
// of exactly the forms the window sends, moving the door with the CD-ROM ioctls.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "ui/platform_layers.h"

namespace utilities {

class LinuxMediaControl : public ui::MediaControl {
public:
    // Error codes, numbered as the media control interface numbers its own.
    static constexpr int kInvalidDeviceId = 257;  // no device open under that alias
    static constexpr int kUnrecognizedCommand = 261;
    static constexpr int kHardware = 262;             // the door did not move
    static constexpr int kInvalidDeviceName = 263;    // a drive other than f:
    static constexpr int kUnsupportedFunction = 274;  // the device is not a CD drive
    static constexpr int kDeviceNotReady = 276;       // the device cannot be opened
    static constexpr int kDuplicateAlias = 289;       // the alias is already open

    // Moves the door of a device: 0 or one of the codes above.
    using Door = std::function<int(const std::string& device, bool open)>;

    // Drive f: stands for the device named by the setting cdrom/device, /dev/cdrom by
    // default. door: the default opens the device O_RDONLY | O_NONBLOCK (so a drive
    // without a disc does not block) and issues CDROMEJECT or CDROMCLOSETRAY.
    explicit LinuxMediaControl(Door door = {});

    int send(const std::string& command) override;

    // An ioctl without argument on an open device: -1 with errno on failure.
    using Ioctl = std::function<int(int fd, unsigned long request)>;
    static int realIoctl(int fd, unsigned long request);

    // The default door: the ioctls on the real device, only if it is a block device.
    static int moveDoor(const std::string& device, bool open, const Ioctl& ioctl = realIoctl);

private:
    Door m_door;
    std::map<std::string, std::string> m_aliases;  // alias -> device
};

}  // namespace utilities
