// A command button on QPushButton.
#include "command_button.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

#include "form.h"
#include "qt_support.h"

namespace ui {
namespace {

// QPushButton keeps its caption on one line; these buttons are narrow and wrap theirs.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        const int shift = isDown() ? 1 : 0;
        painter.drawText(rect().adjusted(3 + shift, 3 + shift, -3 + shift, -3 + shift),
                         Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

QPushButton* button(QWidget* widget) {
    return static_cast<QPushButton*>(widget);
}

}  // namespace

CommandButton::CommandButton(Form& form, std::string name, const std::string& caption,
                             const Rect& bounds)
    : Control(form, std::move(name)) {
    auto* widget = new WrappingButton(toQString(caption), form.surface());
    // Enter presses a focused button too, not only Space, as in the program's boxes.
    widget->setAutoDefault(true);
    QObject::connect(widget, &QPushButton::clicked, widget, [this] { raise(m_click); });
    attach(widget, bounds);
}

std::string CommandButton::caption() const {
    return button(widget())->text().toStdString();
}

void CommandButton::setCaption(const std::string& caption) {
    button(widget())->setText(toQString(caption));
}

void CommandButton::setFaceColor(Color color) {
    setColor(widget(), QPalette::Button, color);
    setColor(widget(), QPalette::ButtonText, rgb(0, 0, 0));
}

void CommandButton::click() {
    button(widget())->click();
}

}  // namespace ui
