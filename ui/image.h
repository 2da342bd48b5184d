// A picture stretched over its control's area.
#pragma once

#include <string>

#include "control.h"

namespace ui {

class Image : public Control {
public:
    // resource: a Qt resource path.
    Image(Form& form, std::string name, const std::string& resource, const Rect& bounds);
};

}  // namespace ui
