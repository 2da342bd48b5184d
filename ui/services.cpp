// The service front used by the windows, and the one dispatch of every event.
#include "services.h"

#include "runtime_error.h"

namespace ui {

void Services::throwIfEnded() const {
    if (ended()) throw ProgramEnded{};
}

Answer Services::message(const std::string& text, const std::string& title, Buttons buttons,
                         Icon icon) {
    const Answer answer = m_dialogs.message(text, title, buttons, icon);
    throwIfEnded();
    return answer;
}

std::string Services::input(const std::string& prompt, const std::string& title) {
    std::string answer = m_dialogs.input(prompt, title);
    throwIfEnded();
    return answer;
}

void Services::chooseColor(Color& held) {
    m_dialogs.chooseColor(held);
    throwIfEnded();
}

namespace {

// The uncaught-error box, then the end of the program.
void failWith(Services& services, const std::string& description) {
    try {
        services.message(description, kApplicationTitle, Buttons::Ok, Icon::Error);
    } catch (const ProgramEnded&) {
    }
    services.endProgram();
}

}  // namespace

void dispatch(Services& services, bool& running, const std::function<void()>& handler) {
    if (running || services.ended()) return;
    running = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running};
    try {
        handler();
    } catch (const ProgramEnded&) {
    } catch (const RuntimeError& error) {
        failWith(services, error.description());
    } catch (const std::exception& error) {
        // Not one of the runtime's own errors, but no less fatal: said, never silent.
        failWith(services, error.what());
    } catch (...) {
        failWith(services, "Неизвестная ошибка");
    }
}

}  // namespace ui
