// A picture painted stretched by its window's surface.
#include "image.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>

#include "form.h"
#include "qt_support.h"

namespace ui {
namespace {

// On a high-density screen the double-size picture ("name@2x.jpg"), where there is one.
QString sharpest(const QString& resource) {
    if (qGuiApp->devicePixelRatio() <= 1) return resource;
    const qsizetype dot = resource.lastIndexOf(QLatin1Char('.'));
    const QString doubled = resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot);
    return dot > 0 && QFile::exists(doubled) ? doubled : resource;
}

}  // namespace

Image::Image(Form& form, std::string name, const std::string& resource, const Rect& bounds)
    : Control(form, std::move(name)),
      m_pixmap(std::make_unique<QPixmap>(sharpest(toQString(resource)))) {
    setBounds(bounds);
    form.addImage(*this);
}

Image::~Image() = default;

void Image::setVisible(bool visible) {
    Control::setVisible(visible);
    form().repaint();
}

}  // namespace ui
