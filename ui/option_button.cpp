// An option button on QRadioButton, painted as a coloured point.
#include "option_button.h"

#include <QPainter>
#include <QRadioButton>

#include "form.h"
#include "qt_support.h"

namespace ui {
namespace {

// Replaces only the painting; checking and exclusive choice among siblings stay QRadioButton's,
// and the checked state is not drawn.
class Point : public QRadioButton {
public:
    Point(QWidget* parent, QColor color) : QRadioButton(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(m_color);
        // The one-pixel pen straddles the path, so the half-pixel inset keeps the outline inside:
        // 20 pixels wide, the ellipse runs 0.5 to 19.5 and its outline 0 to 20.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor m_color;
};

}  // namespace

OptionButton::OptionButton(Form& form, std::string name, const Rect& bounds, Color color)
    : Control(form, std::move(name)), m_color(color) {
    auto* widget = new Point(form.surface(), toQColor(color));
    // Neither a click nor Tab takes the keyboard focus away from another control.
    widget->setFocusPolicy(Qt::NoFocus);
    attach(widget, bounds);
}

}  // namespace ui
