// A picture stretched over its control's area. Like the lines, it is painted by the
// window's surface, under every other control and under the lines drawn after it.
#pragma once

#include <memory>
#include <string>

#include "control.h"

class QPixmap;

namespace ui {

class Image : public Control {
public:
    // resource: a Qt resource path.
    Image(Form& form, std::string name, const std::string& resource, const Rect& bounds);
    ~Image() override;

    const QPixmap& pixmap() const { return *m_pixmap; }
    void setVisible(bool visible) override;

private:
    std::unique_ptr<QPixmap> m_pixmap;
};

}  // namespace ui
