// The real main window on test services, driven the way a user drives it.
#pragma once

#include <string>

#include "app/main_window.h"
#include "tests/support/test_services.h"
#include "ui/form_instance.h"

namespace testing {

class MainWindowBench {
public:
    explicit MainWindowBench(QDateTime start = QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
    // Fails the test if a box came that nothing answered, or a scripted reply was left over.
    ~MainWindowBench();

    app::MainWindow& window() { return m_window.get(); }

    // A click on a button or label, or a choice of a menu item, by its name; in the main
    // window unless another is given.
    void click(const std::string& name) { click(window(), name); }
    void click(ui::Form& form, const std::string& name);
    void choose(const std::string& list, const std::string& item);
    // Keys typed into a text box, as a user types them; a locked box takes none.
    void type(const std::string& name, const QString& keys) { type(window(), name, keys); }
    void type(ui::Form& form, const std::string& name, const QString& keys);
    // A text box's text or a label's caption.
    std::string text(const std::string& name) { return text(window(), name); }
    std::string text(ui::Form& form, const std::string& name);
    bool locked(const std::string& name);
    bool timerOn(const std::string& name) { return timerOn(window(), name); }
    bool timerOn(ui::Form& form, const std::string& name);
    // The close box of a window other than the main one; the window is gone afterwards.
    void closeWindow(ui::Form& form);

    void advance(long long ms) { services.time.advance(ms); }
    void draws(std::initializer_list<float> values) { services.random.push(values); }
    ScriptedDialogs& boxes() { return services.dialogs; }

    TestServices services;

private:
    ui::FormInstance<app::MainWindow> m_window;
};

}  // namespace testing
