// The Wayland activation layer's seat, against a compositor of the test's own in the same
// process (libwayland's server over a socket pair): the serial of the last press is kept;
// a seat that goes away is given back and its serial forgotten, so that Qt's own activation
// is asked instead; a seat that comes later is taken.
#include <sys/socket.h>
#include <wayland-server.h>

#include <QtTest>
#include <string>
#include <vector>

#include "ui/platform/window_activation_wayland.h"

namespace {

// A compositor with what the test needs of one: seats that it can add and remove, and
// records of what the client asked of them.
class Compositor {
public:
    Compositor() {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) qFatal("socketpair");
        m_client = wl_client_create(m_server, fds[0]);
        m_display = wl_display_connect_to_fd(fds[1]);
    }
    ~Compositor() {
        wl_display_disconnect(m_display);
        wl_client_destroy(m_client);
        for (wl_global* seat : m_seats) wl_global_destroy(seat);
        wl_display_destroy(m_server);
    }

    wl_display* display() const { return m_display; }

    // Lets both sides read and answer what the other sent, until neither has more to say.
    void exchange() {
        for (int round = 0; round < 10; ++round) {
            wl_display_flush(m_display);
            wl_event_loop_dispatch(wl_display_get_event_loop(m_server), 0);
            wl_display_flush_clients(m_server);
            if (wl_display_prepare_read(m_display) == 0) wl_display_read_events(m_display);
            wl_display_dispatch_pending(m_display);
        }
    }

    wl_global* addSeat(int version) {
        m_seats.push_back(
            wl_global_create(m_server, &wl_seat_interface, version, this, &Compositor::bindSeat));
        return m_seats.back();
    }
    void removeSeat(wl_global* seat) { wl_global_remove(seat); }

    // A button pressed on every pointer the client holds.
    void press(uint32_t serial) {
        for (wl_resource* pointer : m_pointers)
            wl_pointer_send_button(pointer, serial, 0, 0x110, WL_POINTER_BUTTON_STATE_PRESSED);
    }

    std::vector<std::string> asked;  // "seat release", "pointer release", ...

private:
    static Compositor* self(wl_resource* resource) {
        return static_cast<Compositor*>(wl_resource_get_user_data(resource));
    }

    static void bindSeat(wl_client* client, void* data, uint32_t version, uint32_t id) {
        auto* compositor = static_cast<Compositor*>(data);
        wl_resource* seat = wl_resource_create(client, &wl_seat_interface, int(version), id);
        wl_resource_set_implementation(seat, &kSeat, compositor, nullptr);
        wl_seat_send_capabilities(seat, WL_SEAT_CAPABILITY_POINTER | WL_SEAT_CAPABILITY_KEYBOARD);
    }

    static void getPointer(wl_client* client, wl_resource* seat, uint32_t id) {
        wl_resource* pointer =
            wl_resource_create(client, &wl_pointer_interface, wl_resource_get_version(seat), id);
        wl_resource_set_implementation(pointer, &kPointer, self(seat), [](wl_resource* gone) {
            std::erase(self(gone)->m_pointers, gone);
        });
        self(seat)->m_pointers.push_back(pointer);
    }

    static void getKeyboard(wl_client* client, wl_resource* seat, uint32_t id) {
        wl_resource* keyboard =
            wl_resource_create(client, &wl_keyboard_interface, wl_resource_get_version(seat), id);
        wl_resource_set_implementation(keyboard, &kKeyboard, self(seat), nullptr);
    }

    static void released(wl_resource* resource, const char* what) {
        self(resource)->asked.push_back(std::string(what) + " release");
        wl_resource_destroy(resource);
    }

    static constexpr struct wl_seat_interface kSeat {
        .get_pointer = getPointer, .get_keyboard = getKeyboard,
        .get_touch = [](wl_client*, wl_resource*, uint32_t) {},
        .release = [](wl_client*, wl_resource* seat) { released(seat, "seat"); },
    };
    static constexpr struct wl_pointer_interface kPointer {
        .set_cursor = [](wl_client*, wl_resource*, uint32_t, wl_resource*, int32_t, int32_t) {},
        .release = [](wl_client*, wl_resource* pointer) { released(pointer, "pointer"); },
    };
    static constexpr struct wl_keyboard_interface kKeyboard {
        .release = [](wl_client*, wl_resource* keyboard) { released(keyboard, "keyboard"); },
    };

    wl_display* m_server = wl_display_create();
    wl_client* m_client = nullptr;
    wl_display* m_display = nullptr;
    std::vector<wl_resource*> m_pointers;
    std::vector<wl_global*> m_seats;
};

}  // namespace

class WaylandSeatTest : public QObject {
    Q_OBJECT

private slots:
    // The press is kept; the seat gone, its pointer, keyboard and itself are given back and
    // the serial forgotten; a new seat is taken, and its presses count.
    void seatThatGoesAndComes() {
        Compositor compositor;
        wl_global* first = compositor.addSeat(7);
        ui::WindowActivation::Watch watch(compositor.display());
        compositor.exchange();
        QVERIFY(watch.seat && watch.pointer && watch.keyboard);
        compositor.press(41);
        compositor.exchange();
        QCOMPARE(watch.lastPress, 41u);

        compositor.removeSeat(first);
        compositor.exchange();
        QVERIFY(!watch.seat && !watch.pointer && !watch.keyboard);
        QCOMPARE(watch.lastPress, 0u);
        std::sort(compositor.asked.begin(), compositor.asked.end());
        QCOMPARE(compositor.asked,
                 (std::vector<std::string>{"keyboard release", "pointer release", "seat release"}));

        compositor.addSeat(7);
        compositor.exchange();
        QVERIFY(watch.seat && watch.pointer);
        compositor.press(57);
        compositor.exchange();
        QCOMPARE(watch.lastPress, 57u);
    }
};

QTEST_GUILESS_MAIN(WaylandSeatTest)
#include "wayland_seat_test.moc"
