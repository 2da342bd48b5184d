// A picture on QLabel, stretched over the control.
#include "image.h"

#include <QLabel>
#include <QPixmap>

#include "form.h"
#include "qt_support.h"

namespace ui {

Image::Image(Form& form, std::string name, const std::string& resource, const Rect& bounds)
    : Control(form, std::move(name)) {
    auto* widget = new QLabel(form.surface());
    widget->setPixmap(QPixmap(toQString(resource)));
    widget->setScaledContents(true);
    attach(widget, bounds);
    widget->lower();  // under the labels drawn over it
}

}  // namespace ui
