// A top-level window: caption, fixed client area in twips, background colour or picture,
// the lines painted on its surface, its controls, timers and menu bar.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services.h"

class QWidget;
class QMenuBar;
class QPainter;
class QRect;
class QRegion;

namespace ui {

class Control;
class Image;
class Line;
class Timer;

class Form {
public:
    Form(Services& services, std::string name, std::string caption, int clientWidth,
         int clientHeight);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Services& services() { return m_services; }
    const std::string& name() const { return m_name; }

    // Runs once at creation, before the first show.
    virtual void load() {}
    // Runs when the user closes the window with its close box.
    virtual void unload() {}

    std::string caption() const;
    void setCaption(const std::string& caption);
    // What a screen reader calls the window, where its caption says nothing to a user.
    void setAccessibleName(const std::string& name);
    // Has a screen reader say the message once, whatever has focus.
    void announce(const std::string& message);
    Color backColor() const { return m_backColor; }
    void setBackColor(Color color);
    // A Qt resource path, drawn unscaled from the top-left corner.
    void setPicture(const std::string& resource);
    void clearPicture();
    bool hasPicture() const;
    void setIcon(const std::string& resource);

    void show();
    void hide();
    bool isVisible() const;
    // The window of the form shown last, while it exists; nullptr before the first show.
    static QWidget* lastShownWindow();

    // Controls by their names, for the windows' own lookups and for tests.
    Control* findControl(const std::string& name) const;
    // All of them, in creation order.
    const std::vector<Control*>& controls() const { return m_stack; }
    Timer* findTimer(const std::string& name) const;
    template <class T>
    T& control(const std::string& name) const {
        return dynamic_cast<T&>(*findControl(name));
    }

    // The order Tab moves the focus in; controls that take no focus (labels) keep their
    // place in the list but are passed over.
    void setTabOrder(const std::vector<const Control*>& order);

    // Stops every timer of the window, for good: used when it is discarded.
    void stopTimers();

    // A window without a close box, such as a splash, is only shown and hidden.
    void setClosable(bool closable);
    bool closable() const { return m_closable; }

    // Runs a handler of this window (a click, a tick, an answer from the system) through
    // the one dispatch; the boxes it opens belong to this window.
    void handle(bool& running, const std::function<void()>& handler);

    // The close box: unload, then whatever owns the window discards it.
    void setDiscardHandler(std::function<void()> discard) { m_discard = std::move(discard); }
    void userClosed();

    // For the runtime's controls.
    QWidget* surface() const;
    QWidget* window() const;
    QMenuBar* menuBar();
    void addControl(Control& control);
    // A control moved, changed size or was shown or hidden: the controls it overlaps, and
    // itself, are drawn again only where nothing above them covers them.
    void refreshOverlaps(const Control& changed, const QRect& before);
    void addTimer(Timer& timer);
    void addLine(Line& line);
    void addImage(Image& image);
    const std::vector<Line*>& lines() const { return m_lines; }
    void repaint();
    // What the surface itself shows within DIRTY (surface coordinates): the back colour,
    // the picture, images and lines; also drawn by boxes that paint their corners. keep:
    // whether the picture keeps what it drew for the next paint, as it does for the surface.
    void paintBackground(QPainter& painter, const QRegion& dirty, bool keep = true) const;
    // The surface under a control that paints itself again and again over the picture (a
    // clock): the picture, set before or after, keeps that part from its first whole paint.
    void keepBackgroundUnder(const Control& control);
    // Changes whenever what paintBackground draws may have changed.
    std::uint64_t backgroundGeneration() const { return m_backgroundGeneration; }

private:
    struct Widgets;
    void fitScreen();

    Services& m_services;
    std::string m_name;
    Color m_backColor;
    std::unique_ptr<Widgets> m_widgets;
    void refreshMask(Control& control);

    std::map<std::string, Control*> m_controls;
    std::vector<Control*> m_stack;  // in creation order: the later above the earlier
    std::vector<Timer*> m_timers;
    std::vector<Line*> m_lines;
    std::vector<Image*> m_images;
    std::function<void()> m_discard;
    bool m_closing = false;
    bool m_closable = true;
    std::uint64_t m_backgroundGeneration = 1;
};

// The window a box opened now belongs to: the one whose handler opens it (the innermost
// that is shown, as a window's load runs inside the handler that created it); nullptr
// outside every handler. Not the active window, which on Wayland may not yet be the one
// just clicked.
const Form* boxOwner();

// Destroys a discarded window once the event that closed it has returned.
void destroyLater(std::unique_ptr<Form> form);

}  // namespace ui
