// Menu items on QMenuBar actions.
#include "menu_item.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "form.h"
#include "qt_support.h"

namespace ui {

// Puts entries on the form's menu bar, either directly or inside a Menu. Both MenuItem
// constructors end in connect(), which leads the action's triggered signal to raise(m_handler),
// and trigger() takes that same path.
Menu::Menu(Form& form, std::string name, const std::string& caption)
    : Control(form, std::move(name)), m_menu(form.menuBar()->addMenu(toQString(caption))) {
    // The parameter hides name() and has already been moved from, hence this->.
    m_menu->setObjectName(toQString(this->name()));
}

MenuItem::MenuItem(Form& form, std::string name, const std::string& caption,
                   std::function<void()> handler)
    : Control(form, std::move(name)),
      m_action(form.menuBar()->addAction(toQString(caption))),
      m_handler(std::move(handler)) {
    connect();
}

MenuItem::MenuItem(Menu& menu, std::string name, const std::string& caption,
                   std::function<void()> handler)
    : Control(menu.form(), std::move(name)),
      m_action(menu.menu()->addAction(toQString(caption))),
      m_handler(std::move(handler)) {
    connect();
}

void MenuItem::connect() {
    m_action->setObjectName(toQString(name()));
    // The lambda holds this, so the MenuItem must live as long as its action can fire.
    QObject::connect(m_action, &QAction::triggered, m_action, [this] { raise(m_handler); });
}

std::string MenuItem::caption() const {
    return m_action->text().toStdString();
}

void MenuItem::trigger() {
    // Qt ignores this on a disabled action.
    m_action->trigger();
}

}  // namespace ui
