// Menu items of a window's menu bar: items that act when clicked, and submenus.
#pragma once

#include <functional>
#include <string>

#include "control.h"

class QAction;
class QMenu;

namespace ui {

class Menu : public Control {
public:
    // A submenu on the window's menu bar.
    Menu(Form& form, std::string name, const std::string& caption);
    QMenu* menu() const { return m_menu; }

private:
    QMenu* m_menu;
};

class MenuItem : public Control {
public:
    // An item directly on the menu bar.
    MenuItem(Form& form, std::string name, const std::string& caption,
             std::function<void()> handler);
    // An item in a submenu.
    MenuItem(Menu& menu, std::string name, const std::string& caption,
             std::function<void()> handler);

    std::string caption() const;
    // A user's choice of the item.
    void trigger();

private:
    void connect();

    QAction* m_action;
    std::function<void()> m_handler;
};

}  // namespace ui
