// A top-level window on Qt: a fixed-size surface that paints the background and lines,
// with an optional menu bar above it.
#include "form.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <optional>
#include <utility>

#include "accessible_widgets.h"
#include "control.h"
#include "image.h"
#include "line.h"
#include "picture.h"
#include "platform/window_activation.h"
#include "qt_support.h"
#include "stand_in.h"
#include "timer.h"

namespace ui {
namespace {

// A frame at most as often as the screen shows one (60 Hz where it does not say): the
// About credits shrink in about a second, and at fewer frames they would step. The
// quickest of the cells' animations, a character every 5 ms, is a blur at any rate.
int frameMs(const QWidget* window) {
    const QScreen* screen = window->screen();
    const qreal hertz = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60;
    return static_cast<int>(std::ceil(1000 / hertz));
}

class FormWindow : public QWidget {
public:
    explicit FormWindow(Form& form)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
          m_form(form),
          m_frames(form.services().timers().createFrames(form.name() + ".frames",
                                                         [this] { frameDue(); })),
          m_focusWatch(QObject::connect(qApp, &QApplication::focusChanged, this,
                                        [this](QWidget*, QWidget* now) { remember(now); })) {}
    // Before QWidget's destructor, which hides the window and so moves the focus: by then
    // this is no FormWindow any more.
    ~FormWindow() override { QObject::disconnect(m_focusWatch); }

    // Set as the window is first shown; until then screen readers hear nothing of it.
    bool shownOnce = false;

protected:
    // The 5 ms timers change the cells faster than any screen shows them: paint at most
    // once a frame, all that changed since, rather than once a change. A request that comes
    // within a frame of the last paint waits for the frame's tick; one after a quiet spell
    // (the clock's second) paints at once, and no timer wakes the program after it.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            QMetaObject::invokeMethod(
                this, [this] { giveKeyboardBack(); }, Qt::QueuedConnection);
        if (event->type() == QEvent::UpdateRequest) {
            if (m_framing) {
                m_pending = true;
                return true;
            }
            const long long now = m_form.services().timers().now();
            const int frame = frameMs(this);
            if (m_painted && now - *m_painted < frame) {
                m_framing = m_pending = true;
                m_frames->start(frame, static_cast<int>(*m_painted + frame - now));
                return true;
            }
            m_painted = now;
        }
        return QWidget::event(event);
    }

    void closeEvent(QCloseEvent* event) override {
        if (!m_form.closable()) {
            event->ignore();
            return;
        }
        event->accept();
        m_form.userClosed();
    }

    // Only where the window is larger than its surface: the form's own colour round it.
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), toQColor(m_form.backColor()));
    }

private:
    // The control that last had the keyboard in this window, menus aside.
    void remember(QWidget* now) {
        if (now && now->window() == this && !qobject_cast<QMenuBar*>(now) &&
            !qobject_cast<QMenu*>(now))
            m_lastFocused = now;
    }

    // A box or another window opened from the menu bar takes the keyboard while the bar
    // has it; coming back, the window would find only the bar, no longer active, and no
    // control would have the keyboard. It goes back to the control that had it.
    void giveKeyboardBack() {
        if (!isActiveWindow() || !m_lastFocused || !m_lastFocused->isVisible() ||
            !m_lastFocused->isEnabled())
            return;
        QWidget* focused = focusWidget();
        const auto* bar = qobject_cast<QMenuBar*>(focused);
        if (!focused || (bar && !bar->activeAction()))
            m_lastFocused->setFocus(Qt::ActiveWindowFocusReason);
    }

    void frameDue() {
        if (!m_pending) {
            m_frames->stop();
            m_framing = false;
            return;
        }
        m_pending = false;
        m_painted = m_form.services().timers().now();
        QEvent request(QEvent::UpdateRequest);
        QWidget::event(&request);  // paints now, past the frame check
    }

    Form& m_form;
    QPointer<QWidget> m_lastFocused;
    std::unique_ptr<TimerBackend> m_frames;
    QMetaObject::Connection m_focusWatch;
    std::optional<long long> m_painted;  // when the window was last painted
    bool m_framing = false;              // the frame timer runs
    bool m_pending = false;              // and something changed since the last paint
};

class FormSurface : public QWidget {
public:
    FormSurface(Form& form, QWidget* parent) : QWidget(parent), m_form(form) {}
    std::unique_ptr<Picture> picture;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        m_form.paintBackground(painter, event->region());
    }

private:
    Form& m_form;
};

QPointer<QWidget> lastShown;

// The windows whose handlers are running, innermost last; a box's nested event loop may
// run another window's handler on top. A window closes only when no box of its own is
// open, so those below are alive.
std::vector<const Form*> handling;

// Says a message to a screen reader while nothing changes on screen: a notification that
// starts showing with the message as its name, which is what Orca speaks. It paints nothing.
class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
        hide();
    }

    void say(const QString& message) {
        hide();
        setAccessibleName(message);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

// A top-level QWidget is a "client" area to screen readers; the program's windows are
// windows.
QAccessibleInterface* programAccessible(const QString& className, QObject* object) {
    if (auto* window = dynamic_cast<FormWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    if (auto* announcer = dynamic_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    if (QAccessibleInterface* point = optionButtonAccessible(object)) return point;
    if (QAccessibleInterface* well = colourWellAccessible(className, object)) return well;
    return lineEditAccessible(className, object);
}

// Screen readers learn a control's state when they first hear of it and keep it. Qt tells
// them when a control starts or stops showing, but never that it became visible: a control
// first heard of while its window was built hidden stays "not visible" to them after the
// window shows, and Orca's flat review passes it over. So nothing is said of a window until
// it is first shown; then screen readers meet it whole, as it is.
void screenReaderUpdate(QAccessibleEvent* event) {
    if (const auto* widget = qobject_cast<const QWidget*>(event->object()))
        if (const auto* window = dynamic_cast<const FormWindow*>(widget->window()))
            if (!window->shownOnce) return;
    // Qt has applied a table's model change before calling here, and its bridges say
    // nothing of it: passed on, it would be applied twice.
    if (event->type() == QAccessible::TableModelChanged) return;
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(screenReaderUpdate);
}

}  // namespace

const Form* boxOwner() {
    for (auto form = handling.rbegin(); form != handling.rend(); ++form)
        if ((*form)->isVisible()) return *form;
    return nullptr;
}

QWidget* Form::lastShownWindow() {
    return lastShown;
}

struct Form::Widgets {
    FormWindow* window = nullptr;
    FormSurface* surface = nullptr;
    QScrollArea* scroll = nullptr;  // only while the window is larger than the screen
    Announcer* announcer = nullptr;
    QVBoxLayout* layout = nullptr;
    QMenuBar* menuBar = nullptr;
    QRegion keptAhead;  // kept by a picture from its first whole paint, one set later too
};

Form::Form(Services& services, std::string name, std::string caption, int clientWidth,
           int clientHeight)
    : m_services(services),
      m_name(std::move(name)),
      m_backColor(fromQColor(QApplication::palette().color(QPalette::Window))),
      m_widgets(std::make_unique<Widgets>()) {
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(programAccessible);
        QAccessible::installUpdateHandler(screenReaderUpdate);
        return true;
    }();
    (void)accessibilityInstalled;
    m_widgets->window = new FormWindow(*this);
    m_widgets->window->setObjectName(toQString(m_name));
    m_widgets->window->setWindowTitle(toQString(caption));
    m_widgets->layout = new QVBoxLayout(m_widgets->window);
    m_widgets->layout->setContentsMargins(0, 0, 0, 0);
    m_widgets->layout->setSpacing(0);
    // The window's least and largest sizes are one: no desktop offers to maximize it (on
    // Wayland the compositor learns them from Qt), and a size a compositor forces anyway
    // (a kiosk, a small screen) is held to it by Qt, the compositor showing it as it is.
    m_widgets->layout->setSizeConstraint(QLayout::SetFixedSize);
    m_widgets->surface = new FormSurface(*this, m_widgets->window);
    // It paints all of itself: the window beneath never needs painting.
    m_widgets->surface->setAttribute(Qt::WA_OpaquePaintEvent);
    m_widgets->surface->setFixedSize(toPixels(clientWidth), toPixels(clientHeight));
    m_widgets->layout->addWidget(m_widgets->surface);
}

void Form::paintBackground(QPainter& painter, const QRegion& dirty, bool keep) const {
    const FormSurface& surface = *m_widgets->surface;
    if (!surface.picture) {
        painter.fillRect(dirty.boundingRect(), toQColor(m_backColor));
    } else {
        // The form's colour only where the photograph does not cover it.
        for (const QRect& rect : dirty.subtracted(surface.picture->bounds()))
            painter.fillRect(rect, toQColor(m_backColor));
        surface.picture->draw(painter, dirty, keep);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Image* image : m_images) {
        const QRect at =
            toPixels(Rect{image->left(), image->top(), image->width(), image->height()});
        if (image->visible() && dirty.intersects(at)) painter.drawPixmap(at, image->pixmap());
    }
    const QRect bounds = dirty.boundingRect();
    for (const Line* line : m_lines) {
        QPoint from(toPixels(line->x1()), toPixels(line->y1()));
        QPoint to(toPixels(line->x2()), toPixels(line->y2()));
        const int reach = line->penWidth();
        if (!line->visible() ||
            !dirty.intersects(QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach)))
            continue;
        // A line across the window drawn again under a clock's digits: only as much of it as
        // reaches the part painted (and past it by its width, its ends outside), so that
        // the same pixels come out. Slanted lines are drawn whole: cut, their steps could
        // fall elsewhere.
        const QRect near = bounds.adjusted(-reach - 1, -reach - 1, reach + 1, reach + 1);
        const auto cut = [](int& a, int& b, int low, int high) {
            const bool forward = a <= b;
            int& first = forward ? a : b;
            int& last = forward ? b : a;
            first = std::max(first, low);
            last = std::min(last, high);
        };
        if (from.y() == to.y())
            cut(from.rx(), to.rx(), near.left(), near.right());
        else if (from.x() == to.x())
            cut(from.ry(), to.ry(), near.top(), near.bottom());
        painter.setPen(QPen(toQColor(line->color()), line->penWidth()));
        painter.drawLine(from, to);
    }
}

// The derived window's controls and timers are gone by now; they took their widgets along.
Form::~Form() {
    delete m_widgets->window;
}

std::string Form::caption() const {
    return m_widgets->window->windowTitle().toStdString();
}

void Form::setCaption(const std::string& caption) {
    m_widgets->window->setWindowTitle(toQString(caption));
}

void Form::setAccessibleName(const std::string& name) {
    m_widgets->window->setAccessibleName(toQString(name));
}

// Only to a screen reader: showing the announcer asks the X server where the pointer is,
// a round trip at each filing that would hold up the 5 ms steps for nobody.
void Form::announce(const std::string& message) {
    if (!screenReaderRuns()) return;
    if (!m_widgets->announcer) m_widgets->announcer = new Announcer(m_widgets->surface);
    m_widgets->announcer->say(toQString(message));
}

void Form::setBackColor(Color color) {
    m_backColor = color;
    repaint();
}

// Drawn unscaled from the top-left corner, so only the part the client area covers ever
// shows: only that part is decoded, when it is drawn.
void Form::setPicture(const std::string& resource) {
    m_widgets->surface->picture =
        std::make_unique<Picture>(toQString(resource), m_widgets->surface->size());
    m_widgets->surface->picture->keepAhead(m_widgets->keptAhead);
    repaint();
}

void Form::keepBackgroundUnder(const Control& control) {
    m_widgets->keptAhead += control.widget()->geometry();
    if (m_widgets->surface->picture)
        m_widgets->surface->picture->keepAhead(control.widget()->geometry());
}

void Form::clearPicture() {
    m_widgets->surface->picture.reset();
    repaint();
}

bool Form::hasPicture() const {
    return m_widgets->surface->picture != nullptr;
}

void Form::setIcon(const std::string& resource) {
    m_widgets->window->setWindowIcon(iconFrom(resource));
}

// A window larger than the screen's free area (a large scale on a small screen) shows its
// surface in a scroll area, so that every control can be reached; the layout and every
// control's geometry stay as written.
void Form::fitScreen() {
    QWidget* window = m_widgets->window;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // What the window manager puts round the window: known once it has been shown, a
    // title bar's worth before.
    QSize frame = window->frameGeometry().size() - window->geometry().size();
    if (!window->isVisible() && frame.isEmpty())
        frame = QSize(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const int menu = m_widgets->menuBar ? m_widgets->menuBar->sizeHint().height() : 0;
    const QSize room = screen->availableGeometry().size() - frame - QSize(0, menu);
    const QSize content = m_widgets->surface->size();
    const bool fits = content.width() <= room.width() && content.height() <= room.height();
    if (fits && !m_widgets->scroll) return;

    // Moving the surface takes the keyboard from whoever had it: it comes back after.
    const QPointer<QWidget> focused = window->focusWidget();
    const auto refocus = qScopeGuard([&] {
        if (focused) focused->setFocus();
    });
    if (fits) {
        m_widgets->layout->removeWidget(m_widgets->scroll);
        m_widgets->scroll->takeWidget();
        m_widgets->surface->setParent(window);
        m_widgets->layout->addWidget(m_widgets->surface);
        m_widgets->surface->show();
        delete std::exchange(m_widgets->scroll, nullptr);
        return;
    }
    if (!m_widgets->scroll) {
        m_widgets->layout->removeWidget(m_widgets->surface);
        m_widgets->scroll = new QScrollArea(window);
        m_widgets->scroll->setFrameShape(QFrame::NoFrame);
        m_widgets->scroll->setWidget(m_widgets->surface);
        m_widgets->layout->addWidget(m_widgets->scroll);
    }
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize shown = content;
    if (shown.width() > room.width()) shown.rheight() += bar;
    if (shown.height() > room.height()) shown.rwidth() += bar;
    m_widgets->scroll->setFixedSize(shown.boundedTo(room));
}

void Form::show() {
    fitScreen();
    if (!m_widgets->window->shownOnce) {
        m_widgets->window->shownOnce = true;
        for (Control* control : m_stack)
            if (control->widget()) refreshMask(*control);
    }
    m_widgets->window->show();
    lastShown = m_widgets->window;
    activateWindow(m_widgets->window);
}

void Form::hide() {
    m_widgets->window->hide();
}

bool Form::isVisible() const {
    return m_widgets->window->isVisible();
}

Control* Form::findControl(const std::string& name) const {
    auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : it->second;
}

Timer* Form::findTimer(const std::string& name) const {
    for (Timer* timer : m_timers)
        if (timer->name() == name) return timer;
    return nullptr;
}

void Form::setTabOrder(const std::vector<const Control*>& order) {
    QWidget* previous = nullptr;
    for (const Control* control : order) {
        QWidget* widget = control->widget();
        if (!widget || !(widget->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void Form::stopTimers() {
    for (Timer* timer : m_timers) timer->setEnabled(false);
}

void Form::setClosable(bool closable) {
    m_closable = closable;
    m_widgets->window->setWindowFlag(Qt::WindowCloseButtonHint, closable);
}

void Form::handle(bool& running, const std::function<void()>& handler) {
    handling.push_back(this);
    const auto done = qScopeGuard([] { handling.pop_back(); });
    dispatch(m_services, running, handler);
}

void Form::userClosed() {
    if (m_closing || m_services.ended()) return;
    m_closing = true;
    bool running = false;
    dispatch(m_services, running, [this] { unload(); });
    if (m_services.ended()) return;
    stopTimers();
    hide();
    if (m_discard) m_discard();
}

QWidget* Form::surface() const {
    return m_widgets->surface;
}

QWidget* Form::window() const {
    return m_widgets->window;
}

QMenuBar* Form::menuBar() {
    if (!m_widgets->menuBar) {
        m_widgets->menuBar = new QMenuBar(m_widgets->window);
        m_widgets->menuBar->setNativeMenuBar(false);
        m_widgets->layout->setMenuBar(m_widgets->menuBar);
    }
    return m_widgets->menuBar;
}

void Form::addControl(Control& control) {
    m_controls[control.name()] = &control;
    m_stack.push_back(&control);
}

// The twip layout lets neighbours overlap by a pixel (495-twip boxes on a 480-twip pitch).
// Without masks every change of a box would repaint its neighbours as well; masked to the
// part nothing covers, each box repaints alone and the window looks the same.
void Form::refreshOverlaps(const Control& changed, const QRect& before) {
    // Nothing is drawn before the first show, which masks every control once.
    if (!m_widgets->window->shownOnce) return;
    const QRect after = changed.widget()->geometry();
    for (Control* control : m_stack) {
        const QWidget* widget = control->widget();
        if (!widget) continue;
        const QRect rect = widget->geometry();
        if (control == &changed || rect.intersects(before) || rect.intersects(after))
            refreshMask(*control);
    }
}

void Form::refreshMask(Control& control) {
    QWidget* widget = control.widget();
    const QRect own = widget->geometry();
    QRegion visible(own);
    bool above = false;
    for (const Control* other : m_stack) {
        if (other == &control) {
            above = true;
            continue;
        }
        if (!above || !other->covers() || !other->visible() || !other->widget()) continue;
        const QRect rect = other->widget()->geometry();
        if (rect.intersects(own)) visible -= rect;
    }
    if (visible == QRegion(own) || visible.isEmpty()) {
        if (!widget->mask().isEmpty()) widget->clearMask();
    } else {
        widget->setMask(visible.translated(-own.topLeft()));
    }
}

void Form::addTimer(Timer& timer) {
    m_timers.push_back(&timer);
}

void Form::addLine(Line& line) {
    m_lines.push_back(&line);
}

void Form::addImage(Image& image) {
    m_images.push_back(&image);
}

void Form::repaint() {
    ++m_backgroundGeneration;
    m_widgets->surface->update();
    // Boxes draw the surface under their corners themselves, so Qt leaves them out of it.
    for (const Control* control : m_stack) {
        QWidget* widget = control->widget();
        if (widget && widget->testAttribute(Qt::WA_OpaquePaintEvent)) widget->update();
    }
}

void destroyLater(std::unique_ptr<Form> form) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [form = form.release()] { delete form; },
        Qt::QueuedConnection);
}

}  // namespace ui
