// Where the window system takes a program's word for it (X11, Windows).
#include "window_activation.h"

#include <QWidget>

namespace ui {

struct WindowActivation::Watch {};

WindowActivation::WindowActivation() = default;
WindowActivation::~WindowActivation() = default;

void activateWindow(QWidget* window) {
    window->raise();
    window->activateWindow();
}

void markModal(QWidget*) {}

}  // namespace ui
