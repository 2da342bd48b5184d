// Bringing a window forward where Qt may run on Wayland. There only the compositor moves the
// focus, and it lends it to a program for a token made with the serial of the user's last
// press of a key or button. Qt 6.4 asks with the serial of the last input event, after a
// click the button's release, and GNOME refuses that: a window chosen again with the mouse
// stayed behind. The presses are watched here on the program's own pointer and keyboard of
// the seat, to which the compositor sends the same events, with the same serials.
//
// Where to open a window is the compositor's choice too. GNOME centres a modal dialog over
// its parent, and opens every other window at the screen's top left; Qt tells it of the
// parent, but not that a box is modal, which GNOME learns through its own shell protocol.
#include <unistd.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <list>
#include <map>

#include "ui/qt_support.h"
#include "window_activation_wayland.h"
#include "xdg-activation-v1-client-protocol.h"

// Qt's way to its Wayland connection and surfaces in Qt 6.4.
#include <qpa/qplatformnativeinterface.h>

namespace ui {
namespace {

WindowActivation::Watch* current = nullptr;

// GNOME's shell protocol, as far as a modal box needs it: a surface object of its own for a
// window, and its set_modal. Bound at version 4 at most, which can release the object.
extern const wl_interface kGtkSurface;
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_interface* kGetGtkSurfaceTypes[] = {&kGtkSurface, &wl_surface_interface};
const wl_interface* kSystemBellTypes[] = {&kGtkSurface};
const wl_message kGtkShellRequests[] = {
    {"get_gtk_surface", "no", kGetGtkSurfaceTypes},
    {"set_startup_id", "?s", kNoTypes},
    {"system_bell", "?o", kSystemBellTypes},
    {"notify_launch", "3s", kNoTypes},
};
const wl_message kGtkShellEvents[] = {{"capabilities", "u", kNoTypes}};
const wl_interface kGtkShell = {"gtk_shell1", 4, 4, kGtkShellRequests, 1, kGtkShellEvents};
const wl_message kGtkSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", kNoTypes},
    {"set_modal", "", kNoTypes},
    {"unset_modal", "", kNoTypes},
    {"present", "u", kNoTypes},
    {"request_focus", "3?s", kNoTypes},
    {"release", "4", kNoTypes},
};
const wl_message kGtkSurfaceEvents[] = {{"configure", "a", kNoTypes},
                                        {"configure_edges", "2a", kNoTypes}};
const wl_interface kGtkSurface = {"gtk_surface1", 4, 6, kGtkSurfaceRequests, 2, kGtkSurfaceEvents};
enum { kGetGtkSurface = 0, kSetModal = 1, kRelease = 5 };

void* nativeResource(const char* name, QWindow* window = nullptr) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native) return nullptr;
    return window ? native->nativeResourceForWindow(name, window)
                  : native->nativeResourceForIntegration(name);
}

wl_surface* surfaceOf(QWindow* window) {
    return window && window->handle() ? static_cast<wl_surface*>(nativeResource("surface", window))
                                      : nullptr;
}

}  // namespace

namespace {

using Watch = WindowActivation::Watch;

// A box's surface object of GNOME's shell, released where the compositor knows how.
void release(wl_proxy* surface) {
    if (wl_proxy_get_version(surface) >= 4)
        wl_proxy_marshal_flags(surface, kRelease, nullptr, 4, WL_MARSHAL_FLAG_DESTROY);
    else
        wl_proxy_destroy(surface);
}

Watch* self(void* data) {
    return static_cast<Watch*>(data);
}

constexpr wl_registry_listener kRegistry{
    .global = [](void* data, wl_registry*, uint32_t name, const char* interface,
                 uint32_t version) { self(data)->global(name, interface, version); },
    .global_remove = [](void* data, wl_registry*,
                        uint32_t name) { self(data)->globalRemoved(name); },
};

constexpr wl_seat_listener kSeat{
    .capabilities = [](void* data, wl_seat*, uint32_t caps) { self(data)->capabilities(caps); },
    .name = [](void*, wl_seat*, const char*) {},
};

constexpr wl_pointer_listener kPointer{
    .enter = [](void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {},
    .leave = [](void*, wl_pointer*, uint32_t, wl_surface*) {},
    .motion = [](void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {},
    .button =
        [](void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t, uint32_t state) {
            if (state == WL_POINTER_BUTTON_STATE_PRESSED) self(data)->lastPress = serial;
        },
    .axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
    .axis_value120 = nullptr,  // version 8; the seat is bound at 5
};

constexpr wl_keyboard_listener kKeyboard{
    .keymap = [](void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); },
    .enter = [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
    .key =
        [](void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t, uint32_t state) {
            if (state == WL_KEYBOARD_KEY_STATE_PRESSED) self(data)->lastPress = serial;
        },
    .modifiers = [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
    .repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {},
};

constexpr xdg_activation_token_v1_listener kToken{
    .done =
        [](void* data, xdg_activation_token_v1*, const char* token) {
            auto* pending = static_cast<Watch::Pending*>(data);
            pending->watch->tokenDone(pending, token);
        },
};

}  // namespace

WindowActivation::Watch::Watch(wl_display* display) : display(display) {
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, this);
    wl_display_flush(display);
}

WindowActivation::Watch::~Watch() {
    for (Pending& pending : pendings) xdg_activation_token_v1_destroy(pending.token);
    dropSeat();
    if (activation) xdg_activation_v1_destroy(activation);
    for (const auto& [box, surface] : modals) release(surface);
    if (gtkShell) wl_proxy_destroy(gtkShell);
    wl_registry_destroy(registry);
    wl_display_flush(display);
}

void WindowActivation::Watch::global(uint32_t name, const char* interface, uint32_t version) {
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 && !activation) {
        activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
        activationName = name;
    } else if (std::strcmp(interface, kGtkShell.name) == 0 && !gtkShell) {
        gtkShell = static_cast<wl_proxy*>(
            wl_registry_bind(registry, name, &kGtkShell, std::min<uint32_t>(version, 4)));
        gtkShellName = name;
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat) {
        // The first seat, as Qt's; a later one once that has gone.
        seat = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min<uint32_t>(version, 5)));
        seatName = name;
        wl_seat_add_listener(seat, &kSeat, this);
    }
}

// A press's serial belongs to its seat: with the seat gone it vouches for nothing, and Qt's
// own activation is asked instead.
void WindowActivation::Watch::globalRemoved(uint32_t name) {
    if (seat && name == seatName) {
        dropSeat();
        lastPress = 0;
    } else if (activation && name == activationName) {
        xdg_activation_v1_destroy(activation);
        activation = nullptr;
    } else if (gtkShell && name == gtkShellName) {
        // Its surfaces' objects go with it: they are only destroyed, never used again.
        for (const auto& [box, surface] : modals) wl_proxy_destroy(surface);
        modals.clear();
        wl_proxy_destroy(gtkShell);
        gtkShell = nullptr;
    }
    wl_display_flush(display);
}

void WindowActivation::Watch::dropPointer() {
    if (!pointer) return;
    if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(pointer);
    else
        wl_pointer_destroy(pointer);
    pointer = nullptr;
}

void WindowActivation::Watch::dropKeyboard() {
    if (!keyboard) return;
    if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard);
    else
        wl_keyboard_destroy(keyboard);
    keyboard = nullptr;
}

void WindowActivation::Watch::dropSeat() {
    dropPointer();
    dropKeyboard();
    if (!seat) return;
    if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(seat);
    else
        wl_seat_destroy(seat);
    seat = nullptr;
}

void WindowActivation::Watch::capabilities(uint32_t caps) {
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !pointer) {
        pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer, &kPointer, this);
    } else if (!(caps & WL_SEAT_CAPABILITY_POINTER)) {
        dropPointer();
    }
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard) {
        keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &kKeyboard, this);
    } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD)) {
        dropKeyboard();
    }
}

bool WindowActivation::Watch::activate(QWindow* target) {
    if (!activation || !seat || !lastPress || !surfaceOf(target)) return false;
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_set_serial(token, lastPress, seat);
    if (wl_surface* from = surfaceOf(QGuiApplication::focusWindow()))
        xdg_activation_token_v1_set_surface(token, from);
    const QByteArray app = QGuiApplication::desktopFileName().toUtf8();
    if (!app.isEmpty()) xdg_activation_token_v1_set_app_id(token, app.constData());
    pendings.push_back({this, token, target});
    xdg_activation_token_v1_add_listener(token, &kToken, &pendings.back());
    xdg_activation_token_v1_commit(token);
    wl_display_flush(display);
    return true;
}

void WindowActivation::Watch::modal(QWindow* box, bool shown) {
    const auto known = modals.find(box);
    if (shown && known == modals.end()) {
        wl_surface* surface = surfaceOf(box);
        if (!surface) return;
        // Before the box's first frame, which is when GNOME places it.
        auto* own = wl_proxy_marshal_flags(gtkShell, kGetGtkSurface, &kGtkSurface,
                                           wl_proxy_get_version(gtkShell), 0, nullptr, surface);
        wl_proxy_marshal_flags(own, kSetModal, nullptr, wl_proxy_get_version(own), 0);
        modals.emplace(box, own);
    } else if (!shown && known != modals.end()) {
        release(known->second);
        modals.erase(known);
    }
    wl_display_flush(display);
}

void WindowActivation::Watch::tokenDone(Pending* pending, const char* token) {
    if (wl_surface* surface = surfaceOf(pending->target))
        xdg_activation_v1_activate(activation, token, surface);
    xdg_activation_token_v1_destroy(pending->token);
    pendings.remove_if([pending](const Pending& p) { return &p == pending; });
    wl_display_flush(display);
}

WindowActivation::WindowActivation() {
    if (!onWayland()) return;
    if (auto* display = static_cast<wl_display*>(nativeResource("wl_display"))) {
        m_watch = std::make_unique<Watch>(display);
        current = m_watch.get();
    }
}

WindowActivation::~WindowActivation() {
    if (current == m_watch.get()) current = nullptr;
}

namespace {

// Tells GNOME of a modal box as it is first exposed: its role is made by then, and its first
// frame, when GNOME places it, is drawn only after.
class ModalBox : public QObject {
public:
    explicit ModalBox(QWindow* box) : QObject(box), m_box(box) { box->installEventFilter(this); }
    ~ModalBox() override {
        if (current) current->modal(m_box, false);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose && current) current->modal(m_box, m_box->isVisible());
        if (event->type() == QEvent::Hide && current) current->modal(m_box, false);
        return false;
    }

private:
    QWindow* m_box;
};

}  // namespace

void markModal(QWidget* box) {
    if (!current || !current->gtkShell) return;
    box->winId();  // its window, to be heard as it is shown
    new ModalBox(box->windowHandle());
}

void activateWindow(QWidget* window) {
    window->raise();
    // Qt's own request, refused after a click, only where this one cannot be made.
    if (!current || !current->activate(window->windowHandle())) window->activateWindow();
}

}  // namespace ui
