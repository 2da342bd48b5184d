// The Qt application with the production services.
#include "application.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QPalette>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QVersionNumber>
#include <QWidget>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "faces.h"
#include "platform/window_activation.h"
#include "qt_dialogs.h"
#include "qt_support.h"
#include "qt_timer_engine.h"
#include "system_clock.h"
#include "system_random.h"

namespace ui {
namespace {

constexpr int kPixmapCacheKb = 96;

// Qt's Fusion look, with the menu bar reached by Alt alone, as users of other desktops
// expect (the captions carry no access keys).
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

class QtProgramEnd : public ProgramEnd {
public:
    void end() override {
        if (m_ended) return;
        m_ended = true;
        // Hidden, not closed: no other window's closing handler may run.
        for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
        QCoreApplication::exit(0);
    }
    bool ended() const override { return m_ended; }

private:
    bool m_ended = false;
};

// Qt's light Fusion palette, whatever the desktop's theme: Fusion's own follows a dark one.
QPalette lightPalette() {
    const QColor background(239, 239, 239);
    const QColor dark = background.darker(150);
    const QColor mid = background.darker(130);
    const QColor shadow = dark.darker(135);
    const QColor disabledText(190, 190, 190);
    const QColor highlight(48, 140, 198);
    QPalette palette(Qt::black, background, background.lighter(150), dark, mid, Qt::black,
                     Qt::white);
    palette.setBrush(QPalette::Midlight, mid.lighter(110));
    palette.setBrush(QPalette::Button, background);
    palette.setBrush(QPalette::Shadow, shadow);
    palette.setBrush(QPalette::HighlightedText, Qt::white);
    palette.setBrush(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::ButtonText, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::Base, background);
    palette.setBrush(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
    palette.setBrush(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
    palette.setBrush(QPalette::Active, QPalette::Highlight, highlight);
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, highlight);
    palette.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    palette.setBrush(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    palette.setBrush(QPalette::ToolTipBase, QColor(255, 255, 220));
    palette.setBrush(QPalette::ToolTipText, Qt::black);
    palette.setBrush(QPalette::Link, Qt::blue);
    palette.setBrush(QPalette::LinkVisited, Qt::magenta);
    return palette;
}

// Set before the QApplication: a desktop's platform theme may start GTK, whose own
// accessibility bridge would offer screen readers a second, empty "randgen" beside Qt's.
// Large blocks (a picture decoded for one paint) are mapped and given back to the system
// when freed: glibc would otherwise raise its threshold after the first and keep the next
// in the heap, where they stay the program's once freed. One heap for all threads: Qt's
// few (the X connection's, the bus's, those that fill large areas) allocate little, and a
// heap of a thread's own kept tens of kilobytes for it.
struct Environment {
    Environment() {
#ifdef Q_OS_LINUX
        qputenv("NO_AT_BRIDGE", "1");
#endif
#ifdef __GLIBC__
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_ARENA_MAX, 1);
#endif
    }
};

#ifdef RANDGEN_PLUGINS_FROM_PROGRAM
// On Wayland, the program's own title bar where the compositor leaves decorations to Qt
// (Qt 6.4's offers maximize and minimize on windows of fixed size). It is built on Qt's
// private interface, so it is taken only into the Qt it was built with, and not when the
// user has chosen a decoration.
void useOwnTitleBar() {
    if (!onWayland() || qEnvironmentVariableIsSet("QT_WAYLAND_DECORATION") ||
        QLibraryInfo::version() !=
            QVersionNumber(QT_VERSION_MAJOR, QT_VERSION_MINOR, QT_VERSION_PATCH))
        return;
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString& relative :
         {QStringLiteral("plugins"), QStringLiteral(RANDGEN_PLUGINS_FROM_PROGRAM)}) {
        const QString plugins = QDir::cleanPath(program.filePath(relative));
        if (QDir(plugins).exists(QStringLiteral("wayland-decoration-client"))) {
            QCoreApplication::addLibraryPath(plugins);
            qputenv("QT_WAYLAND_DECORATION", "randgen");
            return;
        }
    }
}
#else
void useOwnTitleBar() {}
#endif

}  // namespace

struct Application::Parts {
    Parts(int& argc, char** argv, const MakeLayers& makeLayers)
        : app(argc, argv),
          layers(makeLayers(timers)),
          services{timers, clock, random, dialogs, programEnd, *layers.media, *layers.management} {}

    Environment environment;
    QApplication app;
    WindowActivation activation;
    QTranslator translator;
    QtTimerEngine timers;
    SystemClock clock;
    SystemRandom random;
    QtDialogs dialogs;
    QtProgramEnd programEnd;
    PlatformLayers layers;
    Services services;
};

Application::Application(int& argc, char** argv, const MakeLayers& makeLayers)
    : m_parts(std::make_unique<Parts>(argc, argv, makeLayers)) {
    // The desktop finds the entry, the icon and the name in its task bar by these.
    QApplication::setApplicationName(QStringLiteral("randgen"));
    QApplication::setOrganizationName(QStringLiteral("randgen"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.randgen"));
    QApplication::setWindowIcon(iconFrom(":/assets/icons"));
    QApplication::setStyle(new ProgramStyle);
    // Qt's pixmap cache keeps what styles draw, for each size and state: Fusion's button
    // faces alone came to a third of a megabyte, for buttons drawn again only when pressed
    // or focused. The boxes' frames, drawn all the time, stay in it at this size.
    QPixmapCache::setCacheLimit(kPixmapCacheKb);
    // The windows were drawn for a light palette and the program's own faces: a desktop's
    // dark theme would blacken the cells and lists the layout leaves uncoloured, and its
    // interface font would push menu titles out of the fixed-width menu bar. The setters
    // without a class name also drop what the theme set for menus, boxes and the rest.
    QApplication::setPalette(lightPalette());
    QApplication::setFont(toQFont(Font{9, false}));
    // Qt's own colour chooser, not the desktop's: the same on every system, and reachable
    // by screen readers through Qt's bridge.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    useOwnTitleBar();
    // Qt's own buttons and dialogs speak the program's language.
    if (m_parts->translator.load(QStringLiteral("qtbase_ru"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_parts->translator);
    installFaces();
}

Application::~Application() = default;

Services& Application::services() {
    return m_parts->services;
}

int Application::exec() {
    return QApplication::exec();
}

}  // namespace ui
