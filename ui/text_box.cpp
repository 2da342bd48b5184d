// A text box on QLineEdit or QPlainTextEdit.
#include "text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegion>
#include <QStaticText>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "form.h"
#include "qt_support.h"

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

Frame frameFor(QWidget* box, const QStyleOptionFrame& panel) {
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

// A read-only line box that nobody is in copies its frame and draws its text where QLineEdit
// would; the generators rewrite such boxes dozens of times a second. A one-character text
// written into it is only held and drawn, not laid out by QLineEdit, until someone comes
// in: focus, a click, a screen reader. Focused, selected, editable or too narrow for its
// text, it paints as QLineEdit.
class LineBox : public QLineEdit, private QAccessible::ActivationObserver {
public:
    LineBox(const Form& form, QWidget* parent)
        : QLineEdit(parent), m_form(form), m_screenReader(QAccessible::isActive()) {
        // It paints all of itself, the surface under its rounded corners included, so
        // that a change of its text repaints the box alone.
        setAttribute(Qt::WA_OpaquePaintEvent);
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
        // The look depends on state that only events change; a paint changes none of it.
        if (event->type() != QEvent::Paint) m_lookStale = true;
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
        refreshLook();
        const bool quick = quiet() && fits(text);
        QPainter painter(this);
        if (!quick) {
            drawUnderCorners(painter);
            painter.end();
            settle();
            QLineEdit::paintEvent(event);
            return;
        }
        drawFrame(painter);
        painter.setClipRect(m_contents);
        painter.setPen(palette().color(QPalette::Text));
        if (text.size() == 1) {
            painter.setFont(m_glyphs->font());
            painter.drawStaticText(m_textTop, (*m_glyphs)[text.front()].text);
        } else {
            painter.drawText(m_baseline, text);  // kerned
        }
    }

private:
    // A read-only text wider than the box is drawn narrower, just enough to show it whole
    // at its height: a last letter cut off reads as another ("П" as "Г"). Typing scrolls
    // as usual.
    void fitText() {
        const QString text = shown();
        QFont wanted = m_font;
        if (isReadOnly() && text.size() > 1) {
            QStyleOptionFrame panel;
            initStyleOption(&panel);
            const QRect contents = style()
                                       ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                                       .marginsRemoved(textMargins());
            const qreal room = contents.width() - 4;  // QLineEdit's two pixels either side
            const qreal width = QFontMetricsF(m_font).horizontalAdvance(text);
            if (width > room) {
                // Down from the proportional guess until hinting agrees; no less than half.
                int stretch = std::clamp(int(100 * room / width) + 1, kNarrowest, 100);
                for (;; --stretch) {
                    wanted.setStretch(stretch);
                    if (stretch == kNarrowest ||
                        QFontMetricsF(wanted).horizontalAdvance(text) <= room)
                        break;
                }
            }
        }
        if (wanted == font()) return;
        m_fitting = true;
        setFont(wanted);
        m_fitting = false;
    }

    static constexpr int kNarrowest = 50;

    // What the window paints under the rounded corners.
    void drawUnderCorners(QPainter& painter, bool keep = true) const {
        painter.save();
        painter.setClipRegion(m_corners.region);
        painter.translate(-pos());
        m_form.paintBackground(painter, m_corners.region.translated(pos()), keep);
        painter.restore();
    }

    // The frame over what the window paints under its rounded corners.
    void drawFrame(QPainter& painter) {
        if (devicePixelRatio() != 1) {  // kept only where a pixel is a pixel
            drawUnderCorners(painter);
            painter.drawPixmap(0, 0, m_frame);
            return;
        }
        if (m_cornersAt != pos() || m_cornersGeneration != m_form.backgroundGeneration())
            keepUnderCorners();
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
    void keepUnderCorners() {
        m_cornersAt = pos();
        m_cornersGeneration = m_form.backgroundGeneration();
        m_corners.drawn.clear();
        const QPoint centre = rect().center();
        std::array<QRect, 4> quarters;
        for (const QRect& rect : m_corners.region)
            quarters[(rect.center().x() > centre.x() ? 1 : 0) +
                     (rect.center().y() > centre.y() ? 2 : 0)] |= rect;
        QImage under(size(), QImage::Format_RGB32);
        under.fill(Qt::black);
        {
            QPainter painter(&under);
            drawUnderCorners(painter, false);  // the picture keeps nothing of it: the box does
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

    // A screen reader that starts later reads the held text from QLineEdit.
    void accessibilityActiveChanged(bool active) override {
        m_screenReader = active;
        if (active) settle();
    }

    // What the frame and the text's place depend on.
    struct Look {
        QStyle::State state;
        QSize size;
        qreal ratio = 0;
        QRgb base = 0;
        QRgb window = 0;
        QFont font;
        QMargins margins;
        bool operator==(const Look&) const = default;
    };

    bool quiet() const {
        return isReadOnly() && !hasFocus() && !hasSelectedText() &&
               layoutDirection() == Qt::LeftToRight;
    }

    // Brings the frame, its corners and the text's place up to date.
    void refreshLook() {
        if (!m_lookStale) return;
        m_lookStale = false;
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        const Look look{panel.state,
                        size(),
                        devicePixelRatio(),
                        panel.palette.color(QPalette::Base).rgba(),
                        panel.palette.color(QPalette::Window).rgba(),
                        font(),
                        textMargins()};
        if (!(look == m_look)) {
            m_look = look;
            Frame frame = frameFor(this, panel);
            if (frame.corners != m_corners.region) m_cornersGeneration = 0;  // another shape
            m_frame = frame.pixmap;
            m_frameLook = frame.look;
            m_corners.region = frame.corners;
            m_contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
            m_contents = m_contents.marginsRemoved(textMargins());
            const QFontMetrics metrics = fontMetrics();
            // QLineEdit keeps two pixels on either side of the text, centred vertically.
            const int top = m_contents.y() + (m_contents.height() - metrics.height() + 1) / 2;
            m_room = m_contents.width() - 4;
            m_textTop = QPointF(m_contents.x() + 2, top);
            m_baseline = m_textTop + QPointF(0, metrics.ascent());
            m_measured.reset();
            m_glyphs = &Glyphs::of(font());
        }
    }

    // False when the text is wider than the box, which leaves the scrolling to QLineEdit.
    bool fits(const QString& text) {
        // One character needs no layout to be measured.
        if (text.size() == 1) return (*m_glyphs)[text.front()].width <= m_room;
        if (!m_measured || m_measured->first != text)
            m_measured = std::pair(text, fontMetrics().horizontalAdvance(text));
        return m_measured->second <= m_room;
    }

    const Form& m_form;
    QFont m_font = font();  // as the window set it; narrowed only to fit a text
    bool m_fitting = false;
    bool m_screenReader;
    std::optional<QString> m_held;
    Look m_look;
    bool m_lookStale = true;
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

}  // namespace

TextBox::TextBox(Form& form, std::string name, const Rect& bounds, bool multiLine)
    : Control(form, std::move(name)), m_multiLine(multiLine) {
    QWidget* widget = nullptr;
    if (multiLine) {
        auto* edit = new QPlainTextEdit(form.surface());
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        widget = edit;
    } else {
        auto* edit = new LineBox(form, form.surface());
        edit->setTextMargins(0, 0, 0, 0);
        widget = edit;
    }
    attach(widget, bounds, true);
}

// A multi-line box holds its lines ended by CR LF, as they are written into it.
std::string TextBox::text() const {
    if (m_multiLine)
        return static_cast<QPlainTextEdit*>(widget())
            ->toPlainText()
            .replace(QLatin1Char('\n'), QLatin1String("\r\n"))
            .toStdString();
    return static_cast<LineBox*>(widget())->shown().toStdString();
}

void TextBox::setText(const std::string& text) {
    if (m_multiLine) {
        static_cast<QPlainTextEdit*>(widget())->setPlainText(
            toQString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        return;
    }
    auto* edit = static_cast<LineBox*>(widget());
    const QString changed = toQString(text);
    if (edit->shown() == changed) return;  // a redraw for nothing
    edit->write(changed);
}

std::string TextBox::firstLine() const {
    if (!m_multiLine) return text();
    const QTextBlock block = static_cast<QPlainTextEdit*>(widget())->document()->firstBlock();
    // Laid out at the box's width on the way, if it was not yet.
    block.document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return block.text().toStdString();
    const QTextLine line = layout->lineAt(0);
    return block.text().mid(line.textStart(), line.textLength()).trimmed().toStdString();
}

bool TextBox::locked() const {
    if (m_multiLine) return static_cast<QPlainTextEdit*>(widget())->isReadOnly();
    return static_cast<QLineEdit*>(widget())->isReadOnly();
}

void TextBox::setLocked(bool locked) {
    if (m_multiLine) {
        auto* edit = static_cast<QPlainTextEdit*>(widget());
        edit->setReadOnly(locked);
        // Read-only, a letter still has a caret the keyboard moves, so that it can be read
        // (and selected) line by line.
        if (locked)
            edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    } else
        static_cast<QLineEdit*>(widget())->setReadOnly(locked);
}

void TextBox::announce(const std::string& message) {
    const QString description = toQString(message);
    if (widget()->accessibleDescription() != description) {
        widget()->setAccessibleDescription(description);  // says so itself
        return;
    }
    QAccessibleEvent event(widget(), QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void TextBox::setForeColor(Color color) {
    setColor(widget(), QPalette::Text, color);
}

void TextBox::setBackColor(Color color) {
    setColor(widget(), QPalette::Base, color);
}

}  // namespace ui
