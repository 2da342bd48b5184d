// The Qt application with the production services.
#include "application.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>

#include "faces.h"
#include "qt_dialogs.h"
#include "qt_support.h"
#include "qt_timer_engine.h"
#include "system_clock.h"
#include "system_random.h"

namespace ui {
namespace {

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

}  // namespace

struct Application::Parts {
    Parts(int& argc, char** argv, MediaControl& media, Management& management)
        : app(argc, argv),
          services{timers, clock, random, dialogs, programEnd, media, management} {}

    QApplication app;
    QTranslator translator;
    QtTimerEngine timers;
    SystemClock clock;
    SystemRandom random;
    QtDialogs dialogs;
    QtProgramEnd programEnd;
    Services services;
};

Application::Application(int& argc, char** argv, MediaControl& media, Management& management)
    : m_parts(std::make_unique<Parts>(argc, argv, media, management)) {
    // The desktop finds the entry, the icon and the name in its task bar by these.
    QApplication::setApplicationName(QStringLiteral("randgen"));
    QApplication::setOrganizationName(QStringLiteral("randgen"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.randgen"));
    QApplication::setWindowIcon(iconFrom(":/assets/icons"));
    QApplication::setStyle(new ProgramStyle);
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
