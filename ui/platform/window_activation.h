// Bringing a shown window forward, with the keyboard.
#pragma once

#include <memory>

class QWidget;

namespace ui {

// What the platform needs watched for activateWindow() to be heard: on Wayland, the user's
// presses. One lives beside the application, from after its start to before its end.
class WindowActivation {
public:
    WindowActivation();
    ~WindowActivation();
    WindowActivation(const WindowActivation&) = delete;
    WindowActivation& operator=(const WindowActivation&) = delete;

    struct Watch;

private:
    std::unique_ptr<Watch> m_watch;
};

// Raises and activates the window as far as the platform lets a program do so: on Wayland
// the compositor decides, on the strength of the user's last press.
void activateWindow(QWidget* window);

// Tells the window system that a box about to be shown is modal to its parent, where it
// takes that from the program rather than from the toolkit: GNOME on Wayland then opens the
// box centred over its window, where it would open any other new window at the top left.
// Elsewhere the toolkit says so itself, and places the box.
void markModal(QWidget* box);

}  // namespace ui
