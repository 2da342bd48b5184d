// Errors raised by the runtime: overflow, type mismatch, invalid property values.
// Uncaught, they end the program after a box with their description.
#pragma once

#include <stdexcept>
#include <string>

namespace ui {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int code, const std::string& description)
        : std::runtime_error(description), m_code(code) {}

    int code() const { return m_code; }
    std::string description() const { return what(); }

    static RuntimeError overflow() { return {6, "Переполнение"}; }
    static RuntimeError typeMismatch() { return {13, "Несоответствие типа"}; }
    static RuntimeError invalidProcedureCall() {
        return {5, "Недопустимый вызов процедуры или аргумент"};
    }
    static RuntimeError invalidPropertyValue() { return {380, "Недопустимое значение свойства"}; }
    // An operating-system service refused or failed; the description says which and why.
    static RuntimeError automation(const std::string& description) { return {440, description}; }

private:
    int m_code;
};

// Thrown out of a modal box when the program ended while the box was open, so that
// the rest of the interrupted handler does not run.
struct ProgramEnded {};

}  // namespace ui
