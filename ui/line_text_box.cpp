// A one-line text box: QLineEdit once someone comes in, and until then a light box that
// draws as a quiet QLineEdit does.
#include "line_text_box.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QRegion>
#include <QStaticText>
#include <QStyleOptionFrame>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "form.h"
#include "qt_support.h"
#include "stand_in.h"

namespace ui {
namespace {

// The frame of a line box, drawn once for each look and shared by every box that has it
// (the cells of all four panels share one, the history rows another), with where it lets
// what is under it show: the pixels of its rounded corners that are not wholly opaque. Qt's
// pixmap cache holds the frames, so they go with the application; the corners stay.
struct Frame {
    QPixmap pixmap;
    QRegion corners;
    std::size_t look = 0;  // the same for frames drawn alike
};

QRegion seeThrough(const QPixmap& frame) {
    const QImage image = frame.toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = frame.devicePixelRatio();
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qAlpha(row[x]) == 255) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < image.width() && qAlpha(row[x]) != 255) ++x;
            region += QRect(QPoint(int(from / ratio), int(y / ratio)),
                            QPoint(int((x - 1) / ratio), int(y / ratio)));
        }
    }
    return region;
}

Frame frameFor(const QWidget* box, const QStyleOptionFrame& panel) {
    static std::unordered_map<QString, QRegion> corners;
    const QString look = QStringLiteral("randgen-frame-%1-%2x%3@%4-%5-%6")
                             .arg(static_cast<unsigned>(panel.state))
                             .arg(box->width())
                             .arg(box->height())
                             .arg(box->devicePixelRatio())
                             .arg(panel.palette.color(QPalette::Base).rgba())
                             .arg(panel.palette.color(QPalette::Window).rgba());
    Frame frame;
    if (!QPixmapCache::find(look, &frame.pixmap)) {
        frame.pixmap = QPixmap(box->size() * box->devicePixelRatio());
        frame.pixmap.setDevicePixelRatio(box->devicePixelRatio());
        frame.pixmap.fill(Qt::transparent);
        QPainter painter(&frame.pixmap);
        box->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, box);
        painter.end();
        QPixmapCache::insert(look, frame.pixmap);
    }
    const auto [known, added] = corners.try_emplace(look);
    if (added) known->second = seeThrough(frame.pixmap);
    frame.corners = known->second;
    frame.look = qHash(look);
    return frame;
}

// One-character texts laid out once for drawing, a set for each font, shared by every box:
// the cells draw the same few dozen characters over and over. Unshaped, as one character
// looks the same either way. The sets go with the application.
class Glyphs {
public:
    struct Glyph {
        QStaticText text;
        int width = 0;
    };

    // The set for FONT, drawn unshaped.
    static Glyphs& of(const QFont& font) {
        static QPointer<Owner> owner;
        if (!owner) owner = new Owner(QCoreApplication::instance());
        return owner->sets.try_emplace(font.key(), font).first->second;
    }

    const QFont& font() const { return m_font; }

    const Glyph& operator[](QChar character) {
        auto [at, added] = m_glyphs.try_emplace(character.unicode());
        if (added) {
            at->second.text.setText(QString(character));
            at->second.text.setTextFormat(Qt::PlainText);
            at->second.text.prepare(QTransform(), m_font);
            at->second.width = QFontMetrics(m_font).horizontalAdvance(character);
        }
        return at->second;
    }

    explicit Glyphs(QFont font) : m_font(std::move(font)) {
        m_font.setStyleStrategy(
            QFont::StyleStrategy(m_font.styleStrategy() | QFont::PreferNoShaping));
    }

private:
    struct Owner : QObject {
        using QObject::QObject;
        std::unordered_map<QString, Glyphs> sets;
    };

    QFont m_font;
    std::unordered_map<char16_t, Glyph> m_glyphs;
};

// The application's palette with a box's own colours, one for each pair of them, shared by
// the boxes that have them: a palette of a box's own costs most of a kilobyte.
const QPalette& paletteWith(QRgb text, QRgb base) {
    static std::map<std::tuple<qint64, QRgb, QRgb>, QPalette> palettes;
    const QPalette application = QGuiApplication::palette();
    const auto [known, added] =
        palettes.try_emplace(std::tuple(application.cacheKey(), text, base), application);
    if (added) {
        known->second.setColor(QPalette::Text, QColor::fromRgba(text));
        known->second.setColor(QPalette::Base, QColor::fromRgba(base));
    }
    return known->second;
}

// How QLineEdit presents a box, as its initStyleOption fills the option in: for a box that
// is not one (yet), so that both draw alike.
QStyleOptionFrame lineOption(const QWidget* box, bool readOnly) {
    QStyleOptionFrame panel;
    panel.initFrom(box);
    panel.rect = box->contentsRect();
    panel.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, box);
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (readOnly) panel.state |= QStyle::State_ReadOnly;
    panel.features = QStyleOptionFrame::None;
    return panel;
}

// Where a line box puts its text.
QRect textArea(const QWidget* box, const QStyleOptionFrame& panel, const QMargins& margins) {
    return box->style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, box)
        .marginsRemoved(margins);
}

constexpr int kNarrowest = 50;

// A read-only text wider than its box is drawn narrower, just enough to show it whole at its
// height: a last letter cut off reads as another ("П" as "Г"). No less than half as wide.
QFont fitted(const QFont& font, const QString& text, const QRect& area) {
    QFont wanted = font;
    const qreal room = area.width() - 4;  // QLineEdit's two pixels either side
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    if (width <= room) return wanted;
    // Down from the proportional guess until hinting agrees.
    for (int stretch = std::clamp(int(100 * room / width) + 1, kNarrowest, 100);; --stretch) {
        wanted.setStretch(stretch);
        if (stretch == kNarrowest || QFontMetricsF(wanted).horizontalAdvance(text) <= room)
            return wanted;
    }
}

// A quiet line box (read-only, nobody in it) drawn without QLineEdit: a copy of its frame,
// what the window paints under its rounded corners, and its text where QLineEdit puts it.
// The generators rewrite such boxes dozens of times a second.
class QuietLook {
public:
    explicit QuietLook(const Form& form) : m_form(form) {}

    // The look depends on state that only events change; a paint changes none of it.
    void noteEvent(const QEvent* event) {
        if (event->type() != QEvent::Paint) m_stale = true;
    }
    void markStale() { m_stale = true; }
    bool stale() const { return m_stale; }

    // Brings the frame, its corners and the text's place up to date with the box as PANEL
    // presents it, its text in FONT.
    void refresh(const QWidget* box, const QStyleOptionFrame& panel, const QMargins& margins,
                 const QFont& font) {
        m_stale = false;
        const Look look{panel.state,
                        box->size(),
                        box->devicePixelRatio(),
                        panel.palette.color(QPalette::Base).rgba(),
                        panel.palette.color(QPalette::Window).rgba(),
                        panel.palette.color(QPalette::Text).rgba(),
                        font,
                        margins};
        if (look == m_look) return;
        m_look = look;
        Frame frame = frameFor(box, panel);
        if (frame.corners != m_corners.region) m_cornersGeneration = 0;  // another shape
        m_frame = frame.pixmap;
        m_frameLook = frame.look;
        m_corners.region = frame.corners;
        const QRect contents = textArea(box, panel, margins);
        const QFontMetrics metrics(font);
        // QLineEdit keeps two pixels on either side of the text, centred vertically.
        const int top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
        m_contents = contents;
        m_room = contents.width() - 4;
        m_textTop = QPointF(contents.x() + 2, top);
        m_baseline = m_textTop + QPointF(0, metrics.ascent());
        m_measured.reset();
        m_glyphs = &Glyphs::of(font);
    }

    // False when the text is wider than the box, which leaves the scrolling to QLineEdit.
    bool fits(const QString& text) {
        // One character needs no layout to be measured.
        if (text.size() == 1) return (*m_glyphs)[text.front()].width <= m_room;
        if (!m_measured || m_measured->first != text)
            m_measured = std::pair(text, QFontMetrics(m_look.font).horizontalAdvance(text));
        return m_measured->second <= m_room;
    }

    void draw(QPainter& painter, const QWidget* box, const QString& text) {
        drawFrame(painter, box);
        painter.setClipRect(m_contents);
        painter.setPen(QColor::fromRgba(m_look.text));
        if (text.size() == 1) {
            painter.setFont(m_glyphs->font());
            painter.drawStaticText(m_textTop, (*m_glyphs)[text.front()].text);
        } else if (!text.isEmpty()) {
            painter.setFont(m_look.font);
            painter.drawText(m_baseline, text);  // kerned
        }
    }

    // What the window paints under the rounded corners.
    void drawUnderCorners(QPainter& painter, const QWidget* box, bool keep = true) const {
        painter.save();
        painter.setClipRegion(m_corners.region);
        painter.translate(-box->pos());
        m_form.paintBackground(painter, m_corners.region.translated(box->pos()), keep);
        painter.restore();
    }

private:
    // The frame over what the window paints under its rounded corners.
    void drawFrame(QPainter& painter, const QWidget* box) {
        if (box->devicePixelRatio() != 1) {  // kept only where a pixel is a pixel
            drawUnderCorners(painter, box);
            painter.drawPixmap(0, 0, m_frame);
            return;
        }
        if (m_cornersAt != box->pos() || m_cornersGeneration != m_form.backgroundGeneration())
            keepUnderCorners(box);
        if (m_corners.drawn.size() != m_corners.under.size() || m_cornersLook != m_frameLook)
            composeCorners();
        painter.drawPixmap(0, 0, m_frame);
        const QRgb* pixels = m_corners.drawn.data();
        for (const QRect& rect : m_corners.rects) {
            painter.drawImage(rect.topLeft(),
                              QImage(reinterpret_cast<const uchar*>(pixels), rect.width(),
                                     rect.height(), rect.width() * 4, QImage::Format_RGB32));
            pixels += rect.width() * rect.height();
        }
    }

    // A cell's corners are drawn at every change of its text; drawn through their
    // see-through region from the window's picture, they took as long as the rest of the
    // box. Kept instead, a small image a corner: what the window paints under them while
    // neither the box nor the window's background moves, and that with the frame over it
    // while the frame stays the same.
    void keepUnderCorners(const QWidget* box) {
        m_cornersAt = box->pos();
        m_cornersGeneration = m_form.backgroundGeneration();
        m_corners.drawn.clear();
        const QPoint centre = box->rect().center();
        std::array<QRect, 4> quarters;
        for (const QRect& rect : m_corners.region)
            quarters[(rect.center().x() > centre.x() ? 1 : 0) +
                     (rect.center().y() > centre.y() ? 2 : 0)] |= rect;
        QImage under(box->size(), QImage::Format_RGB32);
        under.fill(Qt::black);
        {
            QPainter painter(&under);
            drawUnderCorners(painter, box, false);  // the picture keeps nothing of it: the box does
        }
        m_corners.rects.clear();
        m_corners.under.clear();
        for (const QRect& rect : quarters) {
            if (rect.isEmpty()) continue;
            m_corners.rects.push_back(rect);
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(under.constScanLine(y));
                m_corners.under.insert(m_corners.under.end(), row + rect.left(),
                                       row + rect.right() + 1);
            }
        }
        m_corners.rects.shrink_to_fit();
        m_corners.under.shrink_to_fit();
    }

    void composeCorners() {
        m_cornersLook = m_frameLook;
        m_corners.drawn.resize(m_corners.under.size());
        std::size_t offset = 0;
        for (const QRect& rect : m_corners.rects) {
            // Opaque throughout: the frame covers what the see-through pixels leave.
            QImage corner(reinterpret_cast<uchar*>(m_corners.drawn.data() + offset), rect.width(),
                          rect.height(), rect.width() * 4, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&corner);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(
                0, 0,
                QImage(reinterpret_cast<const uchar*>(m_corners.under.data() + offset),
                       rect.width(), rect.height(), rect.width() * 4, QImage::Format_RGB32));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawPixmap(-rect.topLeft(), m_frame);
            offset += std::size_t(rect.width()) * std::size_t(rect.height());
        }
    }

    // What the frame and the text's place depend on.
    struct Look {
        QStyle::State state;
        QSize size;
        qreal ratio = 0;
        QRgb base = 0;
        QRgb window = 0;
        QRgb text = 0;
        QFont font;
        QMargins margins;
        bool operator==(const Look&) const = default;
    };

    const Form& m_form;
    bool m_stale = true;
    Look m_look;
    QPixmap m_frame;
    std::size_t m_frameLook = 0;
    struct Corners {
        QRegion region;            // where the frame lets what is under it show
        std::vector<QRect> rects;  // a rectangle a corner, in the box
        std::vector<QRgb> under;   // their pixels, one rectangle after the other
        std::vector<QRgb> drawn;   // the same with the frame over them
    } m_corners;
    QPoint m_cornersAt;
    std::uint64_t m_cornersGeneration = 0;  // the window's background they show; 0: none
    std::size_t m_cornersLook = 0;          // the frame drawn over them
    QRect m_contents;
    QPointF m_textTop;
    QPointF m_baseline;
    Glyphs* m_glyphs = nullptr;
    int m_room = 0;
    std::optional<std::pair<QString, int>> m_measured;
};

// A line box on QLineEdit. Read-only and nobody in it, it draws its text as a quiet look;
// a one-character text written into it then is only held, not laid out by QLineEdit, until
// someone comes in: focus, a click, a screen reader. Focused, selected, editable or too
// narrow for its text, it paints as QLineEdit.
class LineBox : public QLineEdit, private QAccessible::ActivationObserver {
public:
    LineBox(const Form& form, QWidget* parent)
        : QLineEdit(parent), m_look(form), m_screenReader(screenReaderRuns()) {
        // It paints all of itself, the surface under its rounded corners included, so
        // that a change of its text repaints the box alone.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setTextMargins(0, 0, 0, 0);
        QAccessible::installActivationObserver(this);
    }
    ~LineBox() override { QAccessible::removeActivationObserver(this); }

    QString shown() const { return m_held ? *m_held : text(); }

    void write(const QString& text) {
        if (text.size() <= 1 && quiet() && !m_screenReader) {
            m_held = text;
            if (font() != m_font) fitText();  // narrowed for the text it had
            update();
            return;
        }
        m_held.reset();
        setText(text);
        fitText();
        // A text wider than the box shows its beginning.
        if (text.size() > 1) setCursorPosition(0);
    }

    // QLineEdit takes over the held text.
    void settle() {
        if (!m_held) return;
        const QString held = *std::exchange(m_held, std::nullopt);
        setText(held);
    }

protected:
    bool event(QEvent* event) override {
        m_look.noteEvent(event);
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::KeyPress:
            case QEvent::ShortcutOverride:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
            case QEvent::ReadOnlyChange:
            case QEvent::LayoutDirectionChange:
                settle();
                break;
            default:
                break;
        }
        const bool handled = QLineEdit::event(event);
        switch (event->type()) {
            case QEvent::FontChange:
                if (!m_fitting) m_font = font();
                fitText();
                break;
            case QEvent::ReadOnlyChange:
            case QEvent::Resize:
            case QEvent::StyleChange:
                fitText();
                break;
            default:
                break;
        }
        return handled;
    }

    // Tab into the box selects its text, as QLineEdit does, but only once the focus is
    // reported: selecting moves the caret, and a screen reader told of a caret before the
    // focus takes the box as already focused and says nothing on the first visit.
    void focusInEvent(QFocusEvent* event) override {
        const Qt::FocusReason reason = event->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
            reason != Qt::ShortcutFocusReason) {
            QLineEdit::focusInEvent(event);
            return;
        }
        QFocusEvent quiet(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&quiet);
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus() && !hasSelectedText()) selectAll();
            },
            Qt::QueuedConnection);
    }

    void paintEvent(QPaintEvent* event) override {
        const QString text = shown();
        if (m_look.stale()) {
            QStyleOptionFrame panel;
            initStyleOption(&panel);
            m_look.refresh(this, panel, textMargins(), font());
        }
        QPainter painter(this);
        if (quiet() && m_look.fits(text)) {
            m_look.draw(painter, this, text);
            return;
        }
        m_look.drawUnderCorners(painter, this);
        painter.end();
        settle();
        QLineEdit::paintEvent(event);
    }

private:
    void fitText() {
        QFont wanted = m_font;
        const QString text = shown();
        if (isReadOnly() && text.size() > 1) {
            QStyleOptionFrame panel;
            initStyleOption(&panel);
            wanted = fitted(m_font, text, textArea(this, panel, textMargins()));
        }
        if (wanted == font()) return;
        m_fitting = true;
        setFont(wanted);
        m_fitting = false;
    }

    bool quiet() const {
        return isReadOnly() && !hasFocus() && !hasSelectedText() &&
               layoutDirection() == Qt::LeftToRight;
    }

    // A screen reader that starts later reads the held text from QLineEdit.
    void accessibilityActiveChanged(bool active) override {
        m_screenReader = active;
        if (active) settle();
    }

    QuietLook m_look;
    QFont m_font = font();  // as the window set it; narrowed only to fit a text
    bool m_fitting = false;
    bool m_screenReader;
    std::optional<QString> m_held;
};

// A line box that nobody has come into yet, drawn as a quiet QLineEdit draws itself,
// without one: the main window holds 88 such boxes that a user may never click, and each
// QLineEdit costs kilobytes and a text layout before the window can show.
class LineStandIn : public StandIn {
public:
    // comeIn puts the QLineEdit in its place and returns it.
    LineStandIn(const Form& form, QWidget* parent, std::function<QWidget*()> comeIn)
        : StandIn(parent, std::move(comeIn)), m_look(form) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    const QString& text() const { return m_text; }
    bool readOnly() const { return m_readOnly; }
    // The palette it draws with: its own colours, which the QLineEdit takes.
    const QPalette& colours() const {
        return paletteWith(
            m_foreground.value_or(QGuiApplication::palette().color(QPalette::Text).rgba()),
            m_background.value_or(QGuiApplication::palette().color(QPalette::Base).rgba()));
    }
    void setColour(QPalette::ColorRole role, QRgb colour) {
        (role == QPalette::Text ? m_foreground : m_background) = colour;
        m_look.markStale();
        update();
    }

    void write(const QString& text) {
        m_text = text;
        fitText();
        update();
        if (!text.isEmpty() && !fits()) successor();  // QLineEdit scrolls what does not fit
    }

    void setReadOnly(bool readOnly) {
        if (readOnly == m_readOnly) return;
        m_readOnly = readOnly;
        m_look.markStale();
        // As QLineEdit's; boxes are locked as they are made, and most stay so.
        if (readOnly)
            unsetCursor();
        else
            setCursor(Qt::IBeamCursor);
        fitText();
        update();
    }

protected:
    bool event(QEvent* event) override {
        m_look.noteEvent(event);
        const bool handled = StandIn::event(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize ||
            event->type() == QEvent::StyleChange)
            fitText();
        return handled;
    }

    void paintEvent(QPaintEvent*) override {
        refresh();
        QPainter painter(this);
        m_look.draw(painter, this, m_text);
    }

private:
    void refresh() {
        if (!m_look.stale()) return;
        QStyleOptionFrame panel = lineOption(this, m_readOnly);
        panel.palette = colours();
        m_look.refresh(this, panel, {}, m_drawn);
    }

    bool fits() {
        refresh();
        return m_look.fits(m_text);
    }

    // Drawn narrower to fit, as QLineEdit would be; its own font stays the window's.
    void fitText() {
        const QFont wanted =
            m_readOnly && m_text.size() > 1
                ? fitted(font(), m_text, textArea(this, lineOption(this, true), {}))
                : font();
        if (wanted == m_drawn) return;
        m_drawn = wanted;
        m_look.markStale();
    }

    QuietLook m_look;
    QString m_text;
    QFont m_drawn = font();
    std::optional<QRgb> m_foreground;
    std::optional<QRgb> m_background;
    bool m_readOnly = false;
};

// A stand-in keeps its colours, as few palettes are shared; a QLineEdit takes a palette.
void colour(QWidget* box, QPalette::ColorRole role, Color color) {
    if (auto* standIn = dynamic_cast<LineStandIn*>(box))
        standIn->setColour(role, toQColor(color).rgba());
    else
        setColor(box, role, color);
}

}  // namespace

LineTextBox::LineTextBox(Form& form, std::string name, const Rect& bounds)
    : TextBox(form, std::move(name)) {
    QWidget* widget = nullptr;
    if (screenReaderRuns())
        widget = new LineBox(form, form.surface());  // a screen reader reads it at once
    else
        widget = new LineStandIn(form, form.surface(), [this] { return comeIn(); });
    attach(widget, bounds, true);
}

// The QLineEdit takes the stand-in's place, with its text, and the focus if it came for it.
QWidget* LineTextBox::comeIn() {
    auto* standIn = dynamic_cast<LineStandIn*>(widget());
    if (!standIn) return widget();
    auto* line = new LineBox(form(), form().surface());
    line->setReadOnly(standIn->readOnly());
    replaceWidget(line);
    line->setPalette(standIn->colours());
    line->write(standIn->text());
    if (const auto reason = standIn->focusReason(); reason && standIn->hasFocus())
        line->setFocus(*reason);
    standIn->retire(line);
    return line;
}

std::string LineTextBox::text() const {
    if (const auto* standIn = dynamic_cast<const LineStandIn*>(widget()))
        return standIn->text().toStdString();
    return static_cast<LineBox*>(widget())->shown().toStdString();
}

void LineTextBox::setText(const std::string& text) {
    const QString changed = toQString(text);
    if (auto* standIn = dynamic_cast<LineStandIn*>(widget())) {
        if (standIn->text() != changed) standIn->write(changed);
        return;
    }
    auto* edit = static_cast<LineBox*>(widget());
    if (edit->shown() == changed) return;  // a redraw for nothing
    edit->write(changed);
}

bool LineTextBox::locked() const {
    if (const auto* standIn = dynamic_cast<const LineStandIn*>(widget()))
        return standIn->readOnly();
    return static_cast<QLineEdit*>(widget())->isReadOnly();
}

void LineTextBox::setLocked(bool locked) {
    if (auto* standIn = dynamic_cast<LineStandIn*>(widget()))
        standIn->setReadOnly(locked);
    else
        static_cast<QLineEdit*>(widget())->setReadOnly(locked);
}

void LineTextBox::setForeColor(Color color) {
    colour(widget(), QPalette::Text, color);
}

void LineTextBox::setBackColor(Color color) {
    colour(widget(), QPalette::Base, color);
}

}  // namespace ui
