// The production start-up: Qt's own boxes speak Russian and the pictures are embedded.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "tests/support/test_services.h"
#include "ui/application.h"
#include "ui/qt_dialogs.h"
#include "ui/system_random.h"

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
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            defaultButton = box->defaultButton()->text().remove('&');
            QTest::keyClick(box, Qt::Key(key));
        });
        const ui::Answer answer = dialogs.message("Вы действительно желаете выключить компьютер?",
                                                  "Программа", ui::Buttons::YesNo, ui::Icon::None);
        QCOMPARE(defaultButton, QString("Нет"));
        QCOMPARE(answer, ui::Answer::No);
    }

    // The program draws from the kernel's generator.
    void drawsComeFromTheKernel() {
        const auto* random =
            dynamic_cast<const ui::SystemRandom*>(&m_application.services().random());
        QVERIFY(random);
        QVERIFY(dynamic_cast<const ui::KernelEntropy*>(&random->source()));
    }

    void picturesAreEmbedded() {
        QCOMPARE(QPixmap(":/assets/background.jpg").size(), QSize(1024, 768));
        QVERIFY(!QPixmap(":/assets/icon.png").isNull());
    }

private:
    ui::Application& m_application;
};

int main(int argc, char** argv) {
    testing::RecordedMedia media;
    testing::RecordedManagement management;
    ui::Application application(argc, argv, media, management);
    ApplicationTest test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
