// A label on QLabel, with a click that goes through the dispatch.
#include "label.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include "form.h"
#include "qt_support.h"

namespace ui {
namespace {

class ClickLabel : public QLabel {
public:
    ClickLabel(QWidget* parent, std::function<void()> clicked)
        : QLabel(parent), m_clicked(std::move(clicked)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_clicked;
};

QLabel* label(QWidget* widget) {
    return static_cast<QLabel*>(widget);
}

}  // namespace

Label::Label(Form& form, std::string name, const std::string& caption, const Rect& bounds)
    : Control(form, std::move(name)) {
    auto* widget = new ClickLabel(form.surface(), [this] { raise(m_click); });
    widget->setText(toQString(caption));
    widget->setTextFormat(Qt::PlainText);
    widget->setWordWrap(true);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    attach(widget, bounds);
}

std::string Label::caption() const {
    return label(widget())->text().toStdString();
}

void Label::setCaption(const std::string& caption) {
    label(widget())->setText(toQString(caption));
}

void Label::setForeColor(Color color) {
    setColor(widget(), QPalette::WindowText, color);
}

void Label::click() {
    const QPointF inside(1, 1);
    QMouseEvent press(QEvent::MouseButtonPress, inside, widget()->mapToGlobal(inside),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, widget()->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget(), &press);
    QCoreApplication::sendEvent(widget(), &release);
}

}  // namespace ui
