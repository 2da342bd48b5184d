// The media control commands of the CD window, carried out on Windows: each command string
// goes to winmm's command-string interface as it is.
#pragma once

#include <string>

#include "ui/platform_layers.h"

namespace utilities {

class WindowsMediaControl : public ui::MediaControl {
public:
    // The command is UTF-8; winmm takes it in the ANSI code page. Returns the MCI error code.
    int send(const std::string& command) override;
};

}  // namespace utilities
