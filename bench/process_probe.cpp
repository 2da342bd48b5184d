// Starts a program from outside and measures it: time from exec to its top-level window's
// MapNotify on the X root, Private_Dirty at a given moment, and its CPU time over a window.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: process_probe [--memory-at S] [--cpu-from S] [--cpu-for S] [--map-timeout S]"
    " -- program [arguments...]\n"
    "Prints startup_ms, private_dirty_kb, cpu_stat_pct and cpu_exact_pct; times count from exec.\n";

// Times are in seconds. A memoryAt or cpuFor of 0 leaves that reading out, while a cpuFrom of 0 is
// a real moment, the start itself.
struct Options {
    double memoryAt = 0;
    double cpuFrom = 0;
    double cpuFor = 0;
    double mapTimeout = 20;
    // Points into argv, whose closing null pointer also ends the list that execvp needs.
    char** command = nullptr;
};

// The monotonic clock does not jump when the system time is set, and sleepUntil() waits on the
// same clock, so moments from here can be passed to it.
double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The deadline is absolute, so a sleep cut short by a signal resumes without growing longer, and a
// moment already past returns at once. 12.25 becomes 12 s and 250000000 ns.
void sleepUntil(double moment) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(moment);
    t.tv_nsec = static_cast<long>((moment - static_cast<double>(t.tv_sec)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

// std::exit does not unwind the stack, so a running child is not stopped here; the death signal
// set in launch() ends it.
[[noreturn]] void fail(const std::string& message) {
    std::cerr << "process_probe: " << message << '\n';
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options options;
    const std::map<std::string, double*> seconds = {{"--memory-at", &options.memoryAt},
                                                    {"--cpu-from", &options.cpuFrom},
                                                    {"--cpu-for", &options.cpuFor},
                                                    {"--map-timeout", &options.mapTimeout}};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (i + 1 < argc) options.command = argv + i + 1;
            break;
        }
        // An unknown word, or an option with nothing after it, ends with the usage text. A value
        // that is not a number reads as 0.
        const auto option = seconds.find(argv[i]);
        if (option == seconds.end() || i + 1 >= argc) {
            std::cerr << kUsage;
            std::exit(2);
        }
        *option->second = std::atof(argv[++i]);
    }
    if (!options.command) {
        std::cerr << kUsage;
        std::exit(2);
    }
    return options;
}

// utime + stime of the whole process, in clock ticks.
long long statTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; fields are counted after its closing parenthesis.
    const auto close = text.rfind(')');
    // An unreadable file gives an empty text and so ends here with -1.
    if (close == std::string::npos) return -1;
    // Skipping the parenthesis and the space lands on field 3, which is why the count below starts
    // at 3 to meet utime at 14 and stime at 15.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14) utime = std::atoll(field.c_str());
        if (n == 15) {
            stime = std::atoll(field.c_str());
            return utime + stime;
        }
    }
    return -1;
}

// Run time of the live threads, in nanoseconds: the same time as utime + stime, not
// rounded to clock ticks.
long long exactNs(pid_t pid) {
    // A thread that ends between two calls takes its time out of the sum, so the difference
    // between two readings can come out smaller than the time really used.
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return -1;
    long long total = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream file(tasks + "/" + entry->d_name + "/schedstat");
        long long ns = 0;
        // A thread that ends during the walk leaves nothing to read and adds nothing.
        if (file >> ns) total += ns;
    }
    closedir(dir);
    return total;
}

long long privateDirtyKb(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long long kb = 0;
    while (file >> key) {
        // Only the first word of each line is compared; the rest of a line that does not match is
        // dropped so that the next read starts at a key.
        if (key == "Private_Dirty:" && file >> kb) return kb;
        file.ignore(1 << 20, '\n');
    }
    return -1;
}

// Must exist before the program is launched, since the X server reports only mappings that happen
// after the event mask is set.
class RootWatch {
public:
    RootWatch() {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection)) fail("cannot open the X display");
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
        m_root = screens.data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // The checked request waits for the server's answer, so a refusal shows up here and not
        // later as an error among the events.
        if (xcb_generic_error_t* error = xcb_request_check(
                m_connection, xcb_change_window_attributes_checked(m_connection, m_root,
                                                                   XCB_CW_EVENT_MASK, &mask))) {
            free(error);
            fail("cannot watch the root window");
        }
        const char* name = "_NET_WM_PID";
        // The 0 for only-if-exists creates the atom when no client has used the name yet, so it is
        // valid before the program sets the property.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr);
        if (!atom) fail("cannot intern _NET_WM_PID");
        m_pidAtom = atom->atom;
        free(atom);
    }
    ~RootWatch() { xcb_disconnect(m_connection); }

    int fd() const { return xcb_get_file_descriptor(m_connection); }

    // The moment the first top-level window of this process was mapped, 0 until then.
    double mappedAt(pid_t pid) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // Taken before windowPid() asks the server, so that round trip does not count as
            // startup time.
            const double arrived = now();
            // The mask drops the top bit, which marks events sent by another client.
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // The order matters: the map fields mean something only for a MapNotify, and the
            // server is asked for the owner last. Override-redirect windows, such as menus and
            // tooltips, do not count.
            const bool ours = mapped && map->event == m_root && !map->override_redirect &&
                              windowPid(map->window) == pid;
            free(event);
            if (ours) return arrived;
        }
        if (xcb_connection_has_error(m_connection)) fail("lost the X display");
        return 0;
    }

private:
    // Gives -1, which matches no child, when the window is already gone or does not carry the
    // property as one 32-bit value.
    pid_t windowPid(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = -1;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
        free(reply);
        return pid;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    xcb_atom_t m_pidAtom;
};

// Returns only in the parent. If the program cannot be executed, the child exits with 127 and
// main() sees it as ended before its window.
pid_t launch(char** command, int xcbFd) {
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid > 0) return pid;
    close(xcbFd);
    // The program must not outlive the probe, however the probe ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent ended before prctl took effect, no death signal would come; a changed parent
    // id reveals that.
    if (getppid() != parent) _exit(127);
    execvp(command[0], command);
    std::perror(command[0]);
    // _exit leaves out the exit handlers and stream buffers the child inherited by the fork.
    _exit(127);
}

// Allows five seconds after SIGTERM, looking every 10 ms, before SIGKILL. Either way waitpid
// collects the child, so no zombie stays behind.
void stop(pid_t pid) {
    kill(pid, SIGTERM);
    const double deadline = now() + 5;
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        usleep(10000);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    std::cout.setf(std::ios::fixed);
    std::cout.precision(3);

    double started = 0;
    pid_t pid = 0;
    {
        // The inner block closes the X connection before the memory and CPU readings begin.
        RootWatch watch;
        started = now();
        pid = launch(options.command, watch.fd());
        double mapped = 0;
        while (!mapped) {
            if (now() - started > options.mapTimeout) {
                stop(pid);
                fail("no window mapped within the time limit");
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) fail("the program ended before its window");
            pollfd events{watch.fd(), POLLIN, 0};
            // The wait ends after 50 ms even without an event, so the time limit and an early end
            // of the program are still noticed.
            poll(&events, 1, 50);
            mapped = watch.mappedAt(pid);
        }
        std::cout << "startup_ms=" << (mapped - started) * 1e3 << '\n';
    }

    // Each reading at its own moment after exec, in time order.
    std::multimap<double, std::function<void()>> readings;
    // The multimap sorts by moment and keeps readings that share one: memory at 10 with CPU from 5
    // for 10 runs at 5, 10 and 15 s.
    if (options.memoryAt > 0)
        readings.emplace(options.memoryAt,
                         [&] { std::cout << "private_dirty_kb=" << privateDirtyKb(pid) << '\n'; });
    long long ticksFrom = 0, nsFrom = 0;
    double cpuStarted = 0;
    if (options.cpuFor > 0) {
        readings.emplace(options.cpuFrom, [&] {
            cpuStarted = now();
            ticksFrom = statTicks(pid);
            nsFrom = exactNs(pid);
        });
        readings.emplace(options.cpuFrom + options.cpuFor, [&] {
            const long long ticks = statTicks(pid);
            const long long ns = exactNs(pid);
            // Uses the time that really passed, so a reading that wakes late does not distort the
            // share. At 100 ticks per second, 30 ticks over 10 s give 3 %; several busy threads
            // can exceed 100 %.
            const double elapsed = now() - cpuStarted;
            std::cout << "cpu_seconds=" << elapsed << '\n'
                      << "cpu_stat_ticks=" << ticks - ticksFrom << '\n'
                      << "cpu_stat_pct="
                      << 100.0 * static_cast<double>(ticks - ticksFrom) /
                             static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed
                      << '\n'
                      << "cpu_exact_pct="
                      << 100.0 * static_cast<double>(ns - nsFrom) * 1e-9 / elapsed << '\n';
        });
    }
    for (const auto& [moment, read] : readings) {
        sleepUntil(started + moment);
        // Checked just before each reading, because an ended program would yield meaningless
        // figures.
        if (waitpid(pid, nullptr, WNOHANG) == pid) fail("the program ended during the measurement");
        read();
    }
    // The program's own figures, printed as it ends, come after the probe's.
    std::cout.flush();
    stop(pid);
    return 0;
}
