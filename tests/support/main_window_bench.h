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

    app::MainWindow& window() { return m_window.get(); }

    // A click on a button or label, or a choice of a menu item, by its name.
    void click(const std::string& name);
    void choose(const std::string& list, const std::string& item);
    // A text box's text or a label's caption.
    std::string text(const std::string& name);
    bool locked(const std::string& name);
    bool timerOn(const std::string& name);

    void advance(long long ms) { services.time.advance(ms); }
    void draws(std::initializer_list<float> values) { services.random.push(values); }
    ScriptedDialogs& boxes() { return services.dialogs; }

    TestServices services;

  private:
    ui::FormInstance<app::MainWindow> m_window;
};

}  // namespace testing
