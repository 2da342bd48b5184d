// Shutdown and restart from the menu: the question, the notice, the exact requests to the
// management service, and a refused request shown without ending the program.
#include <QtTest>

#include "tests/support/main_window_bench.h"
#include "utilities/power_requests.h"

using testing::MainWindowBench;

namespace {

const std::string kMoniker =
    "bind winmgmts:{impersonationLevel=impersonate, (Shutdown)}!\\\\.\\root\\cimv2";
const std::string kQuery = "query Select * from Win32_OperatingSystem";
using Steps = std::vector<std::string>;

void checkBox(const testing::ShownBox& box, const std::string& text, ui::Buttons buttons,
              ui::Icon icon = ui::Icon::None) {
    QCOMPARE(box.kind, std::string("message"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, std::string("Программа"));
    QCOMPARE(box.buttons, buttons);
    QCOMPARE(box.icon, icon);
}

}  // namespace

class PowerRequestsTest : public QObject {
    Q_OBJECT

    void items() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("method");
        QTest::newRow("shutdown") << "OFF"
                                  << "Вы действительно желаете выключить компьютер?"
                                  << "Да жалко что-ли!Сейчас выключим!"
                                  << "ShutDown";
        QTest::newRow("restart") << "OFF_on"
                                 << "Вы действительно желаете перезагрузить компьютер?"
                                 << "Да жалко что-ли!Сейчас перегрузимся!"
                                 << "Reboot";
    }

private slots:
    void noReachesNothing_data() { items(); }
    void noReachesNothing() {
        QFETCH(QString, item);
        QFETCH(QString, question);
        MainWindowBench bench;
        bench.click("Command4");  // arms the hidden trigger
        bench.boxes().answer(ui::Answer::No);
        bench.click(item.toStdString());
        QCOMPARE(bench.boxes().shown.size(), std::size_t(1));
        checkBox(bench.boxes().shown[0], question.toStdString(), ui::Buttons::YesNo);
        QCOMPARE(bench.services.management.steps, Steps{});
        QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(0));
    }

    // The notice first, then the request: every operating-system object of the query, in
    // order. An empty collection does nothing after the notice.
    void yesSendsTheRequest_data() { items(); }
    void yesSendsTheRequest() {
        QFETCH(QString, item);
        QFETCH(QString, question);
        QFETCH(QString, notice);
        QFETCH(QString, method);
        for (int objects : {1, 2, 0}) {
            MainWindowBench bench;
            bench.services.management.objects = objects;
            bench.click("Command4");
            bench.boxes().answer(ui::Answer::Yes);
            bench.click(item.toStdString());
            QCOMPARE(bench.boxes().shown.size(), std::size_t(2));
            checkBox(bench.boxes().shown[0], question.toStdString(), ui::Buttons::YesNo);
            checkBox(bench.boxes().shown[1], notice.toStdString(), ui::Buttons::Ok);
            Steps expected{kMoniker, kQuery};
            for (int k = 0; k < objects; ++k) expected.push_back("call " + method.toStdString());
            QCOMPARE(bench.services.management.steps, expected);
            QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(0));
        }
    }

    // Whichever step the service refuses, the notice has come already; the refusal is
    // shown, and the program and its histories live on.
    void refusalIsShownAndTheProgramGoesOn_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("failAt");
        for (const char* item : {"OFF", "OFF_on"})
            for (const char* step : {"bind", "query", "call"})
                QTest::newRow((std::string(item) + " " + step).c_str()) << item << step;
    }
    void refusalIsShownAndTheProgramGoesOn() {
        QFETCH(QString, item);
        QFETCH(QString, failAt);
        MainWindowBench bench;
        bench.services.random.setFallback(0.99f);  // every poll tick settles
        bench.choose("List1", " 2");
        bench.click("Command5");
        bench.advance(2000);
        const std::string filed = bench.text("Text8");
        QVERIFY(!filed.empty());

        bench.services.management.failAt = failAt.toStdString();
        bench.services.management.failure =
            "Не удалось выключить компьютер: org.freedesktop.DBus.Error.AccessDenied";
        bench.click("Command4");
        bench.boxes().answer(ui::Answer::Yes);
        bench.click(item.toStdString());
        const auto& shown = bench.boxes().shown;
        QCOMPARE(shown.size(), std::size_t(3));
        checkBox(shown[2], bench.services.management.failure, ui::Buttons::Ok, ui::Icon::Error);
        QCOMPARE(bench.services.management.steps.back().substr(0, failAt.size()),
                 failAt.toStdString());
        QCOMPARE(bench.services.programEnd.calls, 0);
        QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(0));
        QCOMPARE(bench.text("Text8"), filed);
        bench.click("Command5");  // and goes on working
        bench.advance(2000);
        QCOMPARE(bench.text("Text8"), filed);
        QVERIFY(!bench.text("Text9").empty());
    }

    // The system may take its time to decide (a password asked for): the click returns at
    // once, a second "Да" meanwhile sends nothing and says so, and the refusal is shown when
    // it comes.
    void answerComesLater_data() { items(); }
    void answerComesLater() {
        QFETCH(QString, item);
        QFETCH(QString, notice);
        QFETCH(QString, method);
        MainWindowBench bench;
        auto& management = bench.services.management;
        management.answerLater = true;
        const Steps once{kMoniker, kQuery, "call " + method.toStdString()};

        bench.boxes().answer(ui::Answer::Yes);
        bench.click(item.toStdString());
        QCOMPARE(management.steps, once);
        QCOMPARE(management.waiting(), std::size_t(1));
        bench.advance(5000);
        bench.boxes().answer(ui::Answer::Yes);
        bench.click(item.toStdString());
        QCOMPARE(bench.boxes().shown.size(), std::size_t(4));
        checkBox(bench.boxes().shown[3], utilities::kStillWaiting, ui::Buttons::Ok,
                 ui::Icon::Information);
        QCOMPARE(management.steps, once);

        const std::string refusal =
            "Система не разрешила выключить компьютер (org.freedesktop.DBus.Error.AccessDenied)";
        management.answer(refusal);
        QCOMPARE(bench.boxes().shown.size(), std::size_t(5));
        checkBox(bench.boxes().shown[4], refusal, ui::Buttons::Ok, ui::Icon::Error);
        QCOMPARE(bench.services.programEnd.calls, 0);

        // Answered, the next "Да" asks again; a request carried out shows nothing more.
        bench.boxes().answer(ui::Answer::Yes);
        bench.click(item.toStdString());
        QCOMPARE(management.steps.size(), std::size_t(6));
        management.answer();
        QCOMPARE(bench.boxes().shown.size(), std::size_t(7));
        QCOMPARE(management.waiting(), std::size_t(0));
    }
};

QTEST_MAIN(PowerRequestsTest)
#include "power_requests_test.moc"
