// The real main window on test services.
#include "main_window_bench.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <stdexcept>

#include "ui/command_button.h"
#include "ui/faces.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/menu_item.h"
#include "ui/text_box.h"

namespace testing {

// Puts the real main window on test services and works it by control name: clicks, choices and
// keys go in, texts and timer states come out. The control's actual type decides how it is clicked
// or read. Boxes are checked at the end, when the bench is destroyed.
MainWindowBench::MainWindowBench(QDateTime start)
    : services(start), m_window([this] {
          // The faces the program's start-up installs.
          ui::installFaces();
          // The services are declared before the window, so they are built first and destroyed
          // last, and outlive the window that refers to them.
          return std::make_unique<app::MainWindow>(services.services);
      }) {
    // The clock draws once a second; scripted draws are meant for the generators.
    services.random.keepApart("Form1.Timer4");
    m_window.show();
}

MainWindowBench::~MainWindowBench() {
    // An unexpected box is reported first, because a reply of the wrong kind stays queued and
    // would otherwise show up only as left over.
    if (services.dialogs.unexpected > 0)
        QTest::qFail("a box came that the test did not expect", __FILE__, __LINE__);
    else if (services.dialogs.pending() > 0)
        QTest::qFail("a scripted reply was never used", __FILE__, __LINE__);
}

void MainWindowBench::click(ui::Form& form, const std::string& name) {
    ui::Control* control = form.findControl(name);
    if (auto* button = dynamic_cast<ui::CommandButton*>(control))
        button->click();
    else if (auto* label = dynamic_cast<ui::Label*>(control))
        label->click();
    else if (auto* item = dynamic_cast<ui::MenuItem*>(control))
        item->trigger();
    else
        throw std::logic_error("nothing to click: " + name);
}

void MainWindowBench::choose(const std::string& list, const std::string& item) {
    window().control<ui::ListBox>(list).choose(item);
}

void MainWindowBench::type(ui::Form& form, const std::string& name, const QString& keys) {
    ui::TextBox& box = form.control<ui::TextBox>(name);
    // Key events that carry their text: QTest's own key clicks know ASCII only. To the box's
    // widget of the moment: the first key may bring another in.
    for (const QChar character : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(box.widget(), &press);
        QCoreApplication::sendEvent(box.widget(), &release);
    }
}

std::string MainWindowBench::text(ui::Form& form, const std::string& name) {
    ui::Control* control = form.findControl(name);
    if (auto* box = dynamic_cast<ui::TextBox*>(control)) return box->text();
    if (auto* label = dynamic_cast<ui::Label*>(control)) return label->caption();
    throw std::logic_error("no text: " + name);
}

bool MainWindowBench::locked(const std::string& name) {
    return window().control<ui::TextBox>(name).locked();
}

bool MainWindowBench::timerOn(ui::Form& form, const std::string& name) {
    ui::Timer* timer = form.findTimer(name);
    // Throwing keeps a misspelt name from passing as a timer that is off.
    if (!timer) throw std::logic_error("no timer: " + name);
    return timer->enabled();
}

void MainWindowBench::closeWindow(ui::Form& form) {
    form.window()->close();
    // Delivers what closing has posted before the test goes on; form must not be used after this
    // call.
    QCoreApplication::sendPostedEvents();
}

}  // namespace testing
