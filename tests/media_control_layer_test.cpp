// The Linux media control layer: the command forms it understands, the device that drive
// f: stands for, and the door calls against stand-ins (never a real drive).
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "utilities/platform/media_control_linux.h"

using utilities::LinuxMediaControl;

namespace {

struct DoorCall {
    std::string device;
    bool open;
    bool operator==(const DoorCall&) const = default;
};

// A block device that opens for reading, if the machine has one: a disk or a loop device
// serves, since the test's ioctls never reach it.
QString openableBlockDevice() {
    // QDir::System is needed because device nodes are not regular files and would otherwise be
    // left out.
    const QFileInfoList entries =
        QDir("/dev").entryInfoList(QDir::System | QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries) {
        struct stat info {};
        const QByteArray path = entry.absoluteFilePath().toLocal8Bit();
        // stat follows links, so a link to a block device counts as one.
        if (::stat(path.constData(), &info) != 0 || !S_ISBLK(info.st_mode)) continue;
        // O_NONBLOCK lets an optical drive open with no disc in it. A device that denies access is
        // passed over and the next one is tried.
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        ::close(fd);
        return entry.absoluteFilePath();
    }
    // An empty result tells the caller to skip its test.
    return {};
}

// An empty name removes the key instead of storing an empty value, which is how a test reaches the
// default device. The sync writes the change out before a control looks it up.
void setDevice(const QString& device) {
    QSettings settings("randgen", "randgen");
    if (device.isEmpty())
        settings.remove("cdrom/device");
    else
        settings.setValue("cdrom/device", device);
    settings.sync();
}

}  // namespace

class MediaControlLayerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::vector<DoorCall> m_calls;
    // Read at each door move, not when the control is built, so a test can make the door start
    // failing halfway through.
    int m_doorCode = 0;

    // The lambda captures this, so the control must not outlive the test object. The move is
    // recorded before the code is returned, so a failing move shows up in the list too.
    LinuxMediaControl recordingControl() {
        return LinuxMediaControl([this](const std::string& device, bool open) {
            m_calls.push_back({device, open});
            return m_doorCode;
        });
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The settings file of the test's own, never the user's.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
    }
    // QtTest runs this before each data row as well, so no row sees the moves or the device of the
    // one before.
    void init() {
        m_calls.clear();
        m_doorCode = 0;
        setDevice("/tmp/stand-in");
    }

    // Each row is a session: the commands in order, the code of each, and the door moves.
    void commandForms_data() {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QList<bool>>("moves");
        const QString open = "Open f:/: Alias vvf:/ Type CDAudio";
        // The second open is refused because the alias is taken, yet the first one stays in force:
        // the close that follows still returns 0 and moves the door.
        QTest::newRow("the window's commands")
            << QStringList{open, "Set vvf:/ Door Open", open, "Set vvf:/ Door Closed"}
            << QList<int>{0, 0, LinuxMediaControl::kDuplicateAlias, 0} << QList<bool>{true, false};
        QTest::newRow("any case, any blanks")
            << QStringList{"open  F:/:  alias VVF:/ type cdaudio", "SET vvf:/ DOOR OPEN"}
            << QList<int>{0, 0} << QList<bool>{true};
        // Two aliases may stand for the same drive at once. Only the command to b moves the door,
        // so a single move is expected.
        QTest::newRow("other drive forms")
            << QStringList{"Open f: Alias a Type CDAudio", "Open f:\\: Alias b Type CDAudio",
                           "Set b Door Closed"}
            << QList<int>{0, 0, 0} << QList<bool>{false};
        // A refused open leaves no alias behind, so the door command fails on the alias, not on
        // the device name. The third command shows that a name merely starting with f is not drive
        // f:.
        QTest::newRow("another drive")
            << QStringList{"Open g:/: Alias vvf:/ Type CDAudio", "Set vvf:/ Door Open",
                           "Open ff:/: Alias x Type CDAudio"}
            << QList<int>{LinuxMediaControl::kInvalidDeviceName,
                          LinuxMediaControl::kInvalidDeviceId,
                          LinuxMediaControl::kInvalidDeviceName}
            << QList<bool>{};
        QTest::newRow("a door before any open")
            << QStringList{"Set vvf:/ Door Open"} << QList<int>{LinuxMediaControl::kInvalidDeviceId}
            << QList<bool>{};
        QTest::newRow("a bad alias")
            << QStringList{open, "Set vvg:/ Door Open"}
            << QList<int>{0, LinuxMediaControl::kInvalidDeviceId} << QList<bool>{};
        // The valid open comes first, so the failures are due to the wording and not to an unknown
        // alias. The WaveAudio row reuses a taken alias and still gets kUnrecognizedCommand: the
        // form is judged before the duplicate.
        QTest::newRow("commands it does not know")
            << QStringList{open,
                           "",
                           "Close vvf:/",
                           "Play vvf:/",
                           "Set vvf:/ Door Ajar",
                           "Set vvf:/ Door",
                           "Set vvf:/ Door Open Now",
                           "Open f:/: Alias vvf:/",
                           "Open f:/: Alias vvf:/ Type WaveAudio",
                           "Status vvf:/ mode"}
            << QList<int>{0,
                          LinuxMediaControl::kUnrecognizedCommand,
                          LinuxMediaControl::kUnrecognizedCommand,
                          LinuxMediaControl::kUnrecognizedCommand,
                          LinuxMediaControl::kUnrecognizedCommand,
                          LinuxMediaControl::kUnrecognizedCommand,
                          LinuxMediaControl::kUnrecognizedCommand,
                          LinuxMediaControl::kUnrecognizedCommand,
                          LinuxMediaControl::kUnrecognizedCommand,
                          LinuxMediaControl::kUnrecognizedCommand}
            << QList<bool>{};
    }
    void commandForms() {
        QFETCH(QStringList, commands);
        QFETCH(QList<int>, codes);
        QFETCH(QList<bool>, moves);
        LinuxMediaControl control = recordingControl();
        // One control serves the whole row, so aliases carry over from command to command. Each
        // command needs its own entry in codes.
        for (int k = 0; k < commands.size(); ++k)
            QCOMPARE(control.send(commands[k].toStdString()), codes[k]);
        std::vector<DoorCall> expected;
        for (bool open : moves) expected.push_back({"/tmp/stand-in", open});
        // Comparing whole lists also catches a move too many, such as one made by a command that
        // returned an error.
        QCOMPARE(m_calls, expected);
    }

    // Drive f: is /dev/cdrom unless the setting names another device; an alias keeps the
    // device it was opened with. A door that fails gives its code back.
    void deviceOfDriveF() {
        setDevice("");
        LinuxMediaControl control = recordingControl();
        QCOMPARE(control.send("Open f:/: Alias one Type CDAudio"), 0);
        // Changed between the two opens: alias one must go on moving /dev/cdrom although the
        // setting now names /dev/sr1.
        setDevice("/dev/sr1");
        QCOMPARE(control.send("Open f:/: Alias two Type CDAudio"), 0);
        m_doorCode = LinuxMediaControl::kHardware;
        QCOMPARE(control.send("Set one Door Open"), LinuxMediaControl::kHardware);
        QCOMPARE(control.send("Set two Door Closed"), LinuxMediaControl::kHardware);
        QCOMPARE(m_calls, (std::vector<DoorCall>{{"/dev/cdrom", true}, {"/dev/sr1", false}}));
    }

    // The real door against things that are not CD drives: an error code at once, no
    // ioctl on anything but a block device, and no hang on a FIFO. The ioctls are
    // recorded, never sent: a block device gets exactly the door's two.
    void realDoorOnStandIns_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("code");
        QTest::newRow("plain file") << "file" << LinuxMediaControl::kUnsupportedFunction;
        // Resolves to the temporary folder itself.
        QTest::newRow("folder") << "." << LinuxMediaControl::kUnsupportedFunction;
        QTest::newRow("fifo") << "fifo" << LinuxMediaControl::kUnsupportedFunction;
        QTest::newRow("character device") << "/dev/null" << LinuxMediaControl::kUnsupportedFunction;
        // Nothing creates this name, so opening it fails, and that has a code different from the
        // one for a file of the wrong kind.
        QTest::newRow("missing") << "missing" << LinuxMediaControl::kDeviceNotReady;
        // A marker, not a path: the test puts a block device of the machine in its place.
        QTest::newRow("block device") << "block" << 0;
    }
    void realDoorOnStandIns() {
        QFETCH(QString, device);
        QFETCH(int, code);
        std::vector<unsigned long> requests;
        const auto recorded = [&requests](int fd, unsigned long request) {
            struct stat info {};
            if (::fstat(fd, &info) != 0) return -1;  // the descriptor must be open
            requests.push_back(request);
            return 0;
        };
        if (device == "block") {
            const QString block = openableBlockDevice();
            if (block.isEmpty()) QSKIP("no block device here can be opened for reading");
            // True must send CDROMEJECT and false CDROMCLOSETRAY, in that order in the list below.
            QCOMPARE(LinuxMediaControl::moveDoor(block.toStdString(), true, recorded), 0);
            QCOMPARE(LinuxMediaControl::moveDoor(block.toStdString(), false, recorded), 0);
            QCOMPARE(requests, (std::vector<unsigned long>{CDROMEJECT, CDROMCLOSETRAY}));
            return;
        }
        QFile file(m_dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ::mkfifo(m_dir.filePath("fifo").toLocal8Bit().constData(), 0600);
        const QString path = device.startsWith('/') ? device : m_dir.filePath(device);
        setDevice(path);
        LinuxMediaControl control;
        // Opening succeeds even for the missing path: it only ties the alias to the device, and
        // the trouble appears at the first door command.
        QCOMPARE(control.send("Open f:/: Alias vvf:/ Type CDAudio"), 0);
        QCOMPARE(control.send("Set vvf:/ Door Open"), code);
        QCOMPARE(control.send("Set vvf:/ Door Closed"), code);
        QCOMPARE(LinuxMediaControl::moveDoor(path.toStdString(), true), code);
        // The same refusals with the recorder in place; the list must stay empty, which shows the
        // path was turned down before any ioctl.
        QCOMPARE(LinuxMediaControl::moveDoor(path.toStdString(), true, recorded), code);
        QCOMPARE(LinuxMediaControl::moveDoor(path.toStdString(), false, recorded), code);
        QCOMPARE(requests, std::vector<unsigned long>{});
    }
};

// No test here makes a widget, so a core application without a display is enough.
QTEST_GUILESS_MAIN(MediaControlLayerTest)
#include "media_control_layer_test.moc"
