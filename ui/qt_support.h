// Conversions between the windows' units and Qt's; used inside ui/ only.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>

#include "geometry.h"
#include "services.h"

namespace ui {

inline int toPixels(double twips) {
    return qRound(twips / kTwipsPerPixel);
}

inline QRect toPixels(const Rect& r) {
    const int left = toPixels(r.left);
    const int top = toPixels(r.top);
    // Both edges at the nearest pixel, so neighbouring controls meet without gaps.
    return {left, top, toPixels(r.left + r.width) - left, toPixels(r.top + r.height) - top};
}

inline QColor toQColor(Color c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

inline Color fromQColor(const QColor& c) {
    return rgb(c.red(), c.green(), c.blue());
}

inline QString toQString(const std::string& s) {
    return QString::fromStdString(s);
}

QFont toQFont(const Font& font);

// The icon of a Qt resource: one picture, or every size in a resource folder.
QIcon iconFrom(const std::string& resource);

// Whether Qt draws on a Wayland compositor, which decides itself where windows go and
// which one is active.
bool onWayland();

inline void setColor(QWidget* widget, QPalette::ColorRole role, Color color) {
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(color));
    widget->setPalette(palette);
}

}  // namespace ui
