// The production start-up: Qt's own boxes speak Russian and the pictures are embedded.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPixmap>
#include <QtTest>

#include "tests/support/test_services.h"
#include "ui/application.h"

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void qtBoxesSpeakRussian() {
        QMessageBox box(QMessageBox::NoIcon, "Программа", "Вопрос",
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QString("Да"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QString("Нет"));
    }

    void picturesAreEmbedded() {
        QCOMPARE(QPixmap(":/assets/background.jpg").size(), QSize(1024, 768));
        QVERIFY(!QPixmap(":/assets/icon.png").isNull());
    }
};

int main(int argc, char** argv) {
    testing::RecordedMedia media;
    testing::RecordedManagement management;
    ui::Application application(argc, argv, media, management);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
