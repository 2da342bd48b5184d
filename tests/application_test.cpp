// The production start-up: Qt's own boxes speak Russian and the pictures are embedded.
#include <QAbstractButton>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "tests/support/test_services.h"
#include "ui/application.h"
#include "ui/qt_dialogs.h"
#include "ui/qt_support.h"

namespace {

// Acts on the modal box of the kind expected once it is up. Any other box is closed, and the
// act left out, so that a wrong box fails the test (found stays false) rather than waits.
template <class Box>
void onModalBox(bool& found, std::function<void(Box*)> act) {
    found = false;
    QTimer::singleShot(0, [&found, act] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<Box*>(modal);
        found = box != nullptr;
        if (box)
            act(box);
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
}

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT
public:
    explicit ApplicationTest(ui::Application& application) : m_application(application) {}

private slots:
    void qtBoxesSpeakRussian() {
        QMessageBox box(QMessageBox::NoIcon, "Программа", "Вопрос",
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QString("Да"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QString("Нет"));
    }

    // Enter on a question answers "Нет"; Escape too.
    void questionsDefaultToNo_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void questionsDefaultToNo() {
        QFETCH(int, key);
        ui::QtDialogs dialogs;
        QString defaultButton;
        bool found = false;
        onModalBox<QMessageBox>(found, [&](QMessageBox* box) {
            defaultButton = box->defaultButton()->text().remove('&');
            QTest::keyClick(box, Qt::Key(key));
        });
        const ui::Answer answer = dialogs.message("Вы действительно желаете выключить компьютер?",
                                                  "Программа", ui::Buttons::YesNo, ui::Icon::None);
        QVERIFY(found);
        QCOMPARE(defaultButton, QString("Нет"));
        QCOMPARE(answer, ui::Answer::No);
    }

    // The input box with an empty prompt is wide enough for its title beside the caption
    // buttons, and gives back what was typed, or nothing when cancelled.
    void inputBoxShowsItsTitle_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answer");
        QTest::newRow("Enter") << int(Qt::Key_Return) << QString("secret 7");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << QString();
    }
    void inputBoxShowsItsTitle() {
        QFETCH(int, key);
        QFETCH(QString, answer);
        ui::QtDialogs dialogs;
        int width = 0;
        int titleWidth = 0;
        bool found = false;
        onModalBox<QInputDialog>(found, [&](QInputDialog* box) {
            width = box->width();
            titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                             .horizontalAdvance(box->windowTitle());
            QTest::keyClicks(box->findChild<QLineEdit*>(), "secret 7");
            QTest::keyClick(box, Qt::Key(key));
        });
        const std::string typed = dialogs.input("", ui::kApplicationTitle);
        QVERIFY(found);
        QCOMPARE(ui::toQString(typed), answer);
        QVERIFY2(width >= titleWidth + 150,
                 qPrintable(QString("box %1 px, title %2 px").arg(width).arg(titleWidth)));
    }

    void picturesAreEmbedded() {
        QCOMPARE(QPixmap(":/assets/background.jpg").size(), QSize(1024, 768));
        // The icon at every size, sharp where a desktop shows it small or large.
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        for (int size : {16, 24, 32, 48, 64, 128}) {
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
            // The pixels are the drawing's, in whatever form the build keeps them.
            const QImage drawn = QImage(QString(RANDGEN_ICON_PNGS "/%1.png").arg(size))
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(drawn.size(), QSize(size, size));
            QCOMPARE(QApplication::windowIcon()
                         .pixmap(QSize(size, size))
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     drawn);
        }
        // Every window shares that one icon rather than building one of its own.
        QCOMPARE(ui::iconFrom(":/assets/icons").cacheKey(), QApplication::windowIcon().cacheKey());
        // A double-size splash for high-density screens, the same picture.
        const QImage splash(":/assets/splash.jpg");
        const QImage doubled(":/assets/splash@2x.jpg");
        QCOMPARE(doubled.size(), splash.size() * 2);
        const QImage halved =
            doubled.scaled(splash.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (const QPoint at : {QPoint(60, 50), QPoint(278, 148), QPoint(120, 170), QPoint(5, 200)})
            QVERIFY(std::abs(qGray(halved.pixel(at)) - qGray(splash.pixel(at))) < 16);
    }

private:
    ui::Application& m_application;
};

int main(int argc, char** argv) {
    ui::Application application(argc, argv, [](ui::TimerEngine&) {
        return ui::PlatformLayers{std::make_unique<testing::RecordedMedia>(),
                                  std::make_unique<testing::RecordedManagement>()};
    });
    ApplicationTest test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
