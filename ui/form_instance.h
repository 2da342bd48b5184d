// The one shared instance of a window class: created on first use (hidden, loaded),
// discarded by its close box, created afresh at the next use.
#pragma once

#include <functional>
#include <memory>

#include "form.h"

namespace ui {

template <class T>
class FormInstance {
public:
    explicit FormInstance(std::function<std::unique_ptr<T>()> create)
        : m_create(std::move(create)) {}

    bool exists() const { return m_form != nullptr; }

    T& get() {
        if (!m_form) {
            m_form = m_create();
            m_form->setDiscardHandler([this] { destroyLater(std::move(m_form)); });
            bool running = false;
            dispatch(m_form->services(), running, [this] { m_form->load(); });
        }
        return *m_form;
    }

    // Modeless, to the front.
    T& show() {
        T& form = get();
        form.show();
        return form;
    }

private:
    std::function<std::unique_ptr<T>()> m_create;
    std::unique_ptr<T> m_form;
};

}  // namespace ui
