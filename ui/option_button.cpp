// An option button on QRadioButton, painted as a coloured point.
#include "option_button.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>

#include "accessible_widgets.h"
#include "form.h"
#include "qt_support.h"

namespace ui {
namespace {

class Point : public QRadioButton {
public:
    Point(QWidget* parent, QColor color) : QRadioButton(parent), m_color(color) {
        // A point only shows where it stands: nothing to choose.
        setCheckable(false);
        setAutoExclusive(false);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The keyboard is here: a heavier ring, plain on every colour.
        const qreal pen = hasFocus() ? 2 : 1;
        painter.setPen(QPen(Qt::black, pen));
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    }

    // Qt moves between radio buttons by where they stand; points stand anywhere, so the
    // arrows follow the window's order instead.
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Down:
            case Qt::Key_Right:
                focusNextPrevChild(true);
                return;
            case Qt::Key_Up:
            case Qt::Key_Left:
                focusNextPrevChild(false);
                return;
            default:
                QRadioButton::keyPressEvent(event);
        }
    }

private:
    QColor m_color;
};

}  // namespace

QAccessibleInterface* optionButtonAccessible(QObject* object) {
    if (auto* point = dynamic_cast<Point*>(object))
        return new QAccessibleWidget(point, QAccessible::Graphic);
    return nullptr;
}

OptionButton::OptionButton(Form& form, std::string name, const Rect& bounds, Color color)
    : Control(form, std::move(name)), m_color(color) {
    attach(new Point(form.surface(), toQColor(color)), bounds);
}

}  // namespace ui
