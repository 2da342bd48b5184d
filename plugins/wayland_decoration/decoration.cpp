// The program's title bar where a Wayland compositor leaves the window's decoration to the
// program (GNOME, Weston). Qt 6.4's own draws maximize and minimize on every window whatever
// its flags ask for; the program's windows have a fixed size, and ask only for closing.
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QWindow>

// Qt's own interfaces for platforms and decorations, of the Qt the plugin is built with.
#include <QtGui/qpa/qplatformwindow.h>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <QtWaylandClient/private/qwaylandabstractdecoration_p.h>
#include <QtWaylandClient/private/qwaylanddecorationplugin_p.h>

namespace {

using QtWaylandClient::QWaylandAbstractDecoration;
using QtWaylandClient::QWaylandInputDevice;

constexpr int kBorder = 1;
constexpr int kTitleHeight = 26;
constexpr int kButton = 20;  // the close button's side
constexpr int kPadding = 4;  // around the button and the icon
constexpr int kIcon = 16;

class TitleBar : public QWaylandAbstractDecoration {
public:
    // Qt redraws the bar only with the window's next frame, and the window itself may not
    // change when it is activated: it is asked for a frame then.
    TitleBar() {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
            if (window() && active() != m_drawnActive) redraw();
        });
    }

    QMargins margins(MarginsType type) const override {
        if (type == ShadowsOnly) return {};
        return {kBorder, kBorder + kTitleHeight, kBorder, kBorder};
    }

    bool handleMouse(QWaylandInputDevice* input, const QPointF& local, const QPointF&,
                     Qt::MouseButtons buttons, Qt::KeyboardModifiers) override {
        const bool handled = !content().contains(local);
        const bool onClose = closeButton().contains(local);
        // A press on the close button closes on release there; moved off, it is let go.
        if (m_pressed && (!onClose || isLeftReleased(buttons))) {
            press(false);
            if (onClose) closeWindow();
        } else if (handled && isLeftClicked(buttons)) {
            if (onClose) {
                press(true);
            } else {
                startMove(input, buttons);
                buttons &= ~Qt::LeftButton;  // its release goes to the compositor's move
            }
        } else if (handled && isRightClicked(buttons)) {
            showWindowMenu(input);
            buttons &= ~Qt::RightButton;  // and this one to the compositor's menu
        }
        setMouseButtons(buttons);
        return handled;
    }

    bool handleTouch(QWaylandInputDevice* input, const QPointF& local, const QPointF&,
                     QEventPoint::State state, Qt::KeyboardModifiers) override {
        if (state != QEventPoint::Pressed || content().contains(local)) return false;
        if (closeButton().contains(local))
            closeWindow();
        else
            startMove(input, Qt::LeftButton);
        return true;
    }

protected:
    void paint(QPaintDevice* device) override {
        const qreal ratio = device->devicePixelRatioF();
        const QRectF whole(0, 0, device->width() / ratio, device->height() / ratio);
        const bool active = this->active();
        m_drawnActive = active;
        QPainter painter(device);

        // The frame and the bar; the window's own surface covers the rest.
        painter.fillRect(whole, active ? QColor(112, 112, 112) : QColor(168, 168, 168));
        const QRectF bar(kBorder, kBorder, whole.width() - 2 * kBorder, kTitleHeight);
        painter.fillRect(bar, active ? QColor(218, 218, 218) : QColor(238, 238, 238));

        qreal textLeft = bar.left() + kPadding;
        const QIcon icon = window()->icon();
        if (!icon.isNull()) {
            icon.paint(&painter, QRect(int(textLeft), int(bar.top() + (kTitleHeight - kIcon) / 2),
                                       kIcon, kIcon));
            textLeft += kIcon + kPadding;
        }

        const QColor ink = active ? QColor(0, 0, 0) : QColor(112, 112, 112);
        QFont font = QGuiApplication::font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(ink);
        const QRectF text(textLeft, bar.top(), closeButton().left() - kPadding - textLeft,
                          bar.height());
        painter.drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(font).elidedText(window()->title(), Qt::ElideRight, int(text.width())));

        if (closes()) {
            const QRectF button = closeButton();
            if (m_pressed) painter.fillRect(button, QColor(196, 43, 28));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(m_pressed ? QColor(255, 255, 255) : ink, 1.5));
            const QRectF cross = button.adjusted(6, 6, -6, -6);
            painter.drawLine(cross.topLeft(), cross.bottomRight());
            painter.drawLine(cross.bottomLeft(), cross.topRight());
        }
    }

private:
    // As Qt's Wayland layer knows it, which is before the application does.
    bool active() const { return window()->handle() && window()->handle()->isActive(); }

    bool closes() const { return window()->flags() & Qt::WindowCloseButtonHint; }

    // In the surface's coordinates, the bar's above the window's own.
    QRectF content() const {
        return QRectF(kBorder, kBorder + kTitleHeight, window()->width(), window()->height());
    }

    QRectF closeButton() const {
        if (!closes()) return QRectF(kBorder + window()->width(), kBorder, 0, 0);
        return QRectF(kBorder + window()->width() - kPadding - kButton,
                      kBorder + (kTitleHeight - kButton) / 2, kButton, kButton);
    }

    void press(bool pressed) {
        m_pressed = pressed;
        redraw();
    }

    void redraw() {
        update();
        if (window()->isExposed())
            QWindowSystemInterface::handleExposeEvent(window(), QRect(QPoint(), window()->size()));
    }

    // Later, as for the window manager's close: the window's closing may take its surface,
    // and this decoration, with it.
    void closeWindow() {
        QWindow* closing = window();
        QMetaObject::invokeMethod(
            closing, [closing] { closing->close(); }, Qt::QueuedConnection);
    }

    bool m_pressed = false;
    bool m_drawnActive = false;
};

}  // namespace

class TitleBarPlugin : public QtWaylandClient::QWaylandDecorationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandDecorationFactoryInterface_iid FILE "decoration.json")
public:
    QWaylandAbstractDecoration* create(const QString&, const QStringList&) override {
        return new TitleBar;
    }
};

#include "decoration.moc"
