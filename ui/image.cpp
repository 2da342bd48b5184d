// A picture painted stretched by its window's surface.
#include "image.h"

#include <QPixmap>

#include "form.h"
#include "qt_support.h"

namespace ui {

Image::Image(Form& form, std::string name, const std::string& resource, const Rect& bounds)
    : Control(form, std::move(name)), m_pixmap(std::make_unique<QPixmap>(toQString(resource))) {
    setBounds(bounds);
    form.addImage(*this);
}

Image::~Image() = default;

void Image::setVisible(bool visible) {
    Control::setVisible(visible);
    form().repaint();
}

}  // namespace ui
