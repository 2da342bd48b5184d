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
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(m_color);
        if (!hasFocus()) {
            painter.drawEllipse(area);
            return;
        }
        // The keyboard is here: a heavier dark ring with a light one inside it, plain on
        // every colour, the black point's and the white one's included.
        painter.setPen(QPen(Qt::black, 2));
        painter.drawEllipse(area.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawEllipse(area.adjusted(2, 2, -2, -2));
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
