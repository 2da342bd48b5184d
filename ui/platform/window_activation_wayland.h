// What the Wayland layer of window activation keeps on the compositor's connection: its own
// seat with a pointer and keyboard (for the serials of the user's presses), the activation
// global and GNOME's shell. Used inside ui/ only, and by its test.
#pragma once

#include <wayland-client.h>

#include <QPointer>
#include <QWindow>
#include <cstdint>
#include <list>
#include <map>

#include "window_activation.h"

struct xdg_activation_v1;
struct xdg_activation_token_v1;

namespace ui {

struct WindowActivation::Watch {
    explicit Watch(wl_display* display);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // False when the compositor offers no activation or nothing has been pressed yet.
    bool activate(QWindow* target);

    // A token asked for, and the window it is for.
    struct Pending {
        Watch* watch;
        xdg_activation_token_v1* token;
        QPointer<QWindow> target;
    };

    // A modal box shown or hidden.
    void modal(QWindow* box, bool shown);

    void global(uint32_t name, const char* interface, uint32_t version);
    // A global gone: the seat (a device unplugged, a session handed over), or the others.
    void globalRemoved(uint32_t name);
    void capabilities(uint32_t caps);
    // What the protocol lets a client give back is released; the rest destroyed.
    void dropSeat();
    void dropPointer();
    void dropKeyboard();
    void tokenDone(Pending* pending, const char* token);

    wl_display* display;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    uint32_t seatName = 0;  // its global's name, to know when it goes
    uint32_t activationName = 0;
    uint32_t gtkShellName = 0;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    xdg_activation_v1* activation = nullptr;
    wl_proxy* gtkShell = nullptr;
    std::map<QWindow*, wl_proxy*> modals;  // the shown modal boxes' own surface objects
    uint32_t lastPress = 0;
    std::list<Pending> pendings;  // stable addresses, handed to libwayland
};

}  // namespace ui
