// Qt's own modal boxes. Their nested event loops keep every timer ticking behind them.
#include "qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "form.h"
#include "platform/window_activation.h"
#include "qt_support.h"

namespace ui {

QWidget* dialogParent() {
    if (const Form* owner = boxOwner()) return owner->window();
    if (QWidget* active = QApplication::activeWindow()) return active;
    QWidget* last = Form::lastShownWindow();
    return last && last->isVisible() ? last : nullptr;
}

Answer QtDialogs::message(const std::string& text, const std::string& title, Buttons buttons,
                          Icon icon) {
    const QMessageBox::Icon qicon = icon == Icon::Error         ? QMessageBox::Critical
                                    : icon == Icon::Information ? QMessageBox::Information
                                                                : QMessageBox::NoIcon;
    const QMessageBox::StandardButtons qbuttons =
        buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    QMessageBox box(qicon, toQString(title), toQString(text), qbuttons, dialogParent());
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Every question here confirms something that cannot be undone (the history, the
    // graph, the picture, the running computer): Enter alone must not do it.
    if (buttons == Buttons::YesNo) box.setDefaultButton(QMessageBox::No);
    markModal(&box);
    const int chosen = box.exec();
    if (buttons == Buttons::Ok) return Answer::Ok;
    return chosen == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::string QtDialogs::input(const std::string& prompt, const std::string& title) {
    QInputDialog box(dialogParent());
    box.setWindowTitle(toQString(title));
    box.setLabelText(toQString(prompt));
    box.setInputMode(QInputDialog::TextInput);
    // With an empty prompt the box is only as wide as its field and buttons, and the title
    // bar cut the title short: leave room for the title beside the icon and the caption
    // buttons (three of 46 pixels on Windows 10 and 11).
    // The box's layout sizes it from its contents, so the room is given to the field.
    const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
    if (auto* field = box.findChild<QLineEdit*>())
        field->setMinimumWidth(titleFont.horizontalAdvance(box.windowTitle()) + 170);
    markModal(&box);
    if (box.exec() != QDialog::Accepted) return std::string();
    return box.textValue().toStdString();
}

void QtDialogs::chooseColor(Color& held) {
    QColorDialog box(toQColor(held), dialogParent());
    markModal(&box);
    if (box.exec() == QDialog::Accepted) held = fromQColor(box.selectedColor());
}

}  // namespace ui
