// A command button on QPushButton.
#include "command_button.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOptionButton>

#include "form.h"
#include "qt_support.h"

namespace ui {
namespace {

// QPushButton keeps its caption on one line; these buttons are narrow and wrap theirs.
// The face is drawn once for each look (pressed, hovered, focused ...) and then copied, so
// a paint of part of it costs no style drawing and no wrapping of the caption.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionButton option;
        initStyleOption(&option);
        const Look look{option.state, size(), devicePixelRatio(), text()};
        if (m_face.isNull() || !(look == m_look)) {
            m_look = look;
            drawFace(option);
        }
        QPainter(this).drawPixmap(0, 0, m_face);
    }

    void changeEvent(QEvent* event) override {
        m_face = QPixmap();  // a new palette, font or style
        QPushButton::changeEvent(event);
    }

private:
    struct Look {
        QStyle::State state;
        QSize size;
        qreal pixelRatio = 1;
        QString text;
        bool operator==(const Look&) const = default;
    };

    void drawFace(QStyleOptionButton& option) {
        m_face = QPixmap(size() * devicePixelRatio());
        m_face.setDevicePixelRatio(devicePixelRatio());
        m_face.fill(Qt::transparent);
        QPainter painter(&m_face);
        painter.setFont(font());  // a painter on a pixmap starts with the application's
        option.text.clear();
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        const int shift = isDown() ? 1 : 0;
        painter.drawText(rect().adjusted(3 + shift, 3 + shift, -3 + shift, -3 + shift),
                         Qt::AlignCenter | Qt::TextWordWrap, text());
    }

    QPixmap m_face;
    Look m_look;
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
    attach(widget, bounds, true);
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
