// The runtime under every window: timers on virtual time, the one dispatch with its
// re-entry guard and error box, window lifecycle and control geometry.
#include <QWidget>
#include <QtTest>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "tests/support/test_services.h"
#include "ui/form.h"
#include "ui/form_instance.h"
#include "ui/label.h"
#include "ui/runtime_error.h"
#include "ui/timer.h"

namespace {

// Runs a small form with two repeating timers and a label on virtual time and compares what
// happened with exact instants. Each tick handler first records its name and time, then runs the
// callback a test has put in onA or onB, so a tick whose callback throws or opens a box is still
// on record. Time moves when a test calls advance, or while a scripted reply holds a box open.
// ticksAt has to be set before the first tick, as calling an empty std::function throws.
class ProbeForm : public ui::Form {
public:
    explicit ProbeForm(ui::Services& services)
        : ui::Form(services, "Probe", "Проба", 3000, 2000),
          label(*this, "Label1", "начало", {120, 240, 1000, 300}),
          a(*this, "A", 100, false, [this] { tick("A", onA); }),
          b(*this, "B", 30, false, [this] { tick("B", onB); }) {}

    void load() override { ++loads; }

    void tick(const char* name, const std::function<void()>& extra) {
        ticks.push_back({name, static_cast<long long>(ticksAt())});
        if (extra) extra();
    }
    std::function<long long()> ticksAt;
    std::function<void()> onA, onB;
    std::vector<std::pair<std::string, long long>> ticks;
    int loads = 0;

    // The timers stand after the callbacks and the tick list that their handlers use, so they are
    // destroyed before them.
    ui::Label label;
    ui::Timer a;
    ui::Timer b;
};

using Ticks = std::vector<std::pair<std::string, long long>>;

}  // namespace

class RuntimeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestServices> s;
    std::unique_ptr<ProbeForm> form;

private slots:
    void init() {
        s = std::make_unique<testing::TestServices>();
        form = std::make_unique<ProbeForm>(s->services);
        form->ticksAt = [this] { return s->time.now(); };
    }
    void cleanup() {
        // The form goes first because it was built on a reference to the services that s owns.
        form.reset();
        s.reset();
    }

    void timerRules() {
        s->time.advance(30);
        form->a.setEnabled(true);  // first tick one interval after enabling
        s->time.advance(160);
        // It is 190 and the tick is due at 230; a restarted countdown would move it to 290.
        form->a.setEnabled(true);  // enabling an enabled timer keeps its countdown
        s->time.advance(40);
        form->a.setInterval(100);  // a new interval restarts the countdown
        s->time.advance(150);
        // It is 380 and the next tick is due at 430, well inside the 500 ms that follow.
        form->a.setEnabled(false);  // disabling cancels the pending tick
        s->time.advance(500);
        QCOMPARE(form->ticks, (Ticks{{"A", 130}, {"A", 230}, {"A", 330}}));
    }

    void sameInstantTicksFollowEnableOrder() {
        // Equal intervals make both timers due at 100 and 200. B is enabled first although A is
        // constructed first, so the expected order can only come from the enabling.
        form->b.setInterval(100);
        form->b.setEnabled(true);
        form->a.setEnabled(true);
        s->time.advance(200);
        QCOMPARE(form->ticks, (Ticks{{"B", 100}, {"A", 100}, {"B", 200}, {"A", 200}}));
    }

    // A tick never re-enters its own handler; other timers tick behind the box.
    void ticksBehindAnOpenBox() {
        bool first = true;
        form->onA = [&] {
            if (!first) return;
            first = false;
            s->services.message("Окно открыто");
        };
        // The reply has to be queued before the box comes. The box opens at 100 and stays until
        // 450, so A's handler is still running at 200, 300 and 400, and those ticks are left out.
        s->dialogs.answer(ui::Answer::Ok, 350);
        form->a.setEnabled(true);
        form->b.setEnabled(true);
        s->time.advance(520);
        Ticks aTicks, bTicks;
        // Split by name, because B's ticks fall between A's while the box is open.
        for (const auto& t : form->ticks) (t.first == "A" ? aTicks : bTicks).push_back(t);
        QCOMPARE(aTicks, (Ticks{{"A", 100}, {"A", 500}}));
        // 510 is the last multiple of 30 within the 520 ms, and 510 / 30 = 17.
        QCOMPARE(bTicks.size(), std::size_t(17));  // every 30 ms, box or not
        QCOMPARE(s->dialogs.shown.at(0).title, ui::kApplicationTitle);
    }

    void uncaughtErrorEndsTheProgram() {
        form->onA = [] { throw ui::RuntimeError::overflow(); };
        form->a.setEnabled(true);
        form->b.setEnabled(true);
        s->time.advance(100);
        QCOMPARE(s->dialogs.shown.size(), std::size_t(1));
        const auto& box = s->dialogs.shown[0];
        QCOMPARE(box.text, std::string("Переполнение"));
        QCOMPARE(box.title, ui::kApplicationTitle);
        QCOMPARE(box.icon, ui::Icon::Error);
        QCOMPARE(s->programEnd.calls, 1);
        // Four by now: B at 30, 60 and 90, then A at 100, recorded before its callback threw.
        // Ending the program stops virtual time's timers, so the count must stay there.
        const auto before = form->ticks.size();
        s->time.advance(1000);
        QCOMPARE(form->ticks.size(), before);
    }

    // Any other exception is no less fatal, and never silent.
    void otherExceptionsEndTheProgramToo_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("description");
        QTest::newRow("standard") << 0 << "индекс вне диапазона";
        // The expected text is what() as the standard library words it, so it depends on the
        // library in use.
        QTest::newRow("allocation") << 1 << "std::bad_alloc";
        QTest::newRow("anything") << 2 << "Неизвестная ошибка";
    }
    void otherExceptionsEndTheProgramToo() {
        QFETCH(int, kind);
        QFETCH(QString, description);
        form->onA = [kind] {
            if (kind == 0) throw std::out_of_range("индекс вне диапазона");
            if (kind == 1) throw std::bad_alloc();
            // An int is not a std::exception and has no what(), so the box can only show a general
            // text.
            throw 42;
        };
        form->a.setEnabled(true);
        s->time.advance(100);
        QCOMPARE(s->dialogs.shown.size(), std::size_t(1));
        QCOMPARE(s->dialogs.shown[0].text, description.toStdString());
        QCOMPARE(s->dialogs.shown[0].icon, ui::Icon::Error);
        QCOMPARE(s->dialogs.shown[0].title, ui::kApplicationTitle);
        QCOMPARE(s->programEnd.calls, 1);
    }

    // Once the program has ended behind a box, the rest of that handler does not run.
    void endWhileABoxIsOpen() {
        bool afterBox = false;
        form->onA = [&] {
            s->services.message("Вопрос", "Проба", ui::Buttons::YesNo);
            afterBox = true;
        };
        // B ticks at 150, inside the box's span from 100 to 200, so the program ends while A's
        // handler is still waiting for its answer.
        form->onB = [&] { s->services.endProgram(); };
        s->dialogs.answer(ui::Answer::Yes, 100);
        form->a.setEnabled(true);
        form->b.setInterval(150);
        form->b.setEnabled(true);
        s->time.advance(300);
        QVERIFY(!afterBox);
        QCOMPARE(s->programEnd.calls, 1);
    }

    void geometry() {
        form->label.setLeft(840.4f);
        QCOMPARE(form->label.left(), double(840.4f));
        QCOMPARE(form->label.widget()->x(), 56);
        try {
            form->label.setWidth(-20);
            QFAIL("a negative width must raise");
        } catch (const ui::RuntimeError& error) {
            QCOMPARE(error.code(), ui::RuntimeError::invalidPropertyValue().code());
        }
        QCOMPARE(form->label.width(), 1000.0);
        form->label.setWidth(0);
        QCOMPARE(form->label.width(), 0.0);
        QVERIFY_THROWS_EXCEPTION(ui::RuntimeError, form->label.setHeight(-1));
        QCOMPARE(form->label.height(), 300.0);
    }

    void windowLifecycle() {
        // Leaves the form made by the instance below as the only one on this virtual time.
        form.reset();
        ui::FormInstance<ProbeForm> probe([this] {
            auto created = std::make_unique<ProbeForm>(s->services);
            // The factory runs for each new window, so every form it makes needs its time source
            // set here; init only served the fixture's form.
            created->ticksAt = [this] { return s->time.now(); };
            return created;
        });
        QVERIFY(!probe.exists());
        ProbeForm& first = probe.get();  // created hidden, loaded once
        QVERIFY(probe.exists());
        QVERIFY(!first.isVisible());
        QCOMPARE(first.loads, 1);
        probe.show();
        QVERIFY(first.isVisible());
        QCOMPARE(first.loads, 1);
        first.hide();  // hidden: state and timers live on
        first.label.setCaption("изменено");
        first.a.setEnabled(true);
        s->time.advance(100);
        QCOMPARE(first.ticks.size(), std::size_t(1));
        // Showing a hidden window brings back the same form, so the changed caption is still
        // there.
        probe.show();
        QCOMPARE(first.label.caption(), std::string("изменено"));

        first.window()->close();  // the close box discards it at once, timers and all
        QVERIFY(!probe.exists());
        s->time.advance(300);
        // A would have ticked again at 200. The reference is still read here, so this check has to
        // stay ahead of the delivery of posted events; nothing uses first after that.
        QCOMPARE(first.ticks.size(), std::size_t(1));
        QCoreApplication::sendPostedEvents();

        // The factory runs again for this show, so caption, load count and timer state are those
        // of a new form.
        ProbeForm& second = probe.show();
        QCOMPARE(second.label.caption(), std::string("начало"));
        QCOMPARE(second.loads, 1);
        QVERIFY(!second.a.enabled());
        QVERIFY(second.isVisible());
    }
};

// The test class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(RuntimeTest)
#include "runtime_test.moc"
