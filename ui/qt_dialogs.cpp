// Qt's own modal boxes. Their nested event loops keep every timer ticking behind them.
#include "qt_dialogs.h"

#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "qt_support.h"

namespace ui {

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
    const int chosen = box.exec();
    if (buttons == Buttons::Ok) return Answer::Ok;
    return chosen == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::string QtDialogs::input(const std::string& prompt, const std::string& title) {
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), toQString(title), toQString(prompt),
                                               QLineEdit::Normal, QString(), &ok);
    return ok ? text.toStdString() : std::string();
}

void QtDialogs::chooseColor(Color& held) {
    const QColor chosen = QColorDialog::getColor(toQColor(held), dialogParent());
    if (chosen.isValid()) held = fromQColor(chosen);
}

}  // namespace ui
