// The Linux media control layer: the command forms it understands, the device that drive
// f: stands for, and the door calls against stand-ins (never a real drive).
#include <sys/stat.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "utilities/linux_media_control.h"

using utilities::LinuxMediaControl;

namespace {

struct DoorCall {
    std::string device;
    bool open;
    bool operator==(const DoorCall&) const = default;
};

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
    int m_doorCode = 0;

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
        QTest::newRow("the window's commands")
            << QStringList{open, "Set vvf:/ Door Open", open, "Set vvf:/ Door Closed"}
            << QList<int>{0, 0, LinuxMediaControl::kDuplicateAlias, 0} << QList<bool>{true, false};
        QTest::newRow("any case, any blanks")
            << QStringList{"open  F:/:  alias VVF:/ type cdaudio", "SET vvf:/ DOOR OPEN"}
            << QList<int>{0, 0} << QList<bool>{true};
        QTest::newRow("other drive forms")
            << QStringList{"Open f: Alias a Type CDAudio", "Open f:\\: Alias b Type CDAudio",
                           "Set b Door Closed"}
            << QList<int>{0, 0, 0} << QList<bool>{false};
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
        for (int k = 0; k < commands.size(); ++k)
            QCOMPARE(control.send(commands[k].toStdString()), codes[k]);
        std::vector<DoorCall> expected;
        for (bool open : moves) expected.push_back({"/tmp/stand-in", open});
        QCOMPARE(m_calls, expected);
    }

    // Drive f: is /dev/cdrom unless the setting names another device; an alias keeps the
    // device it was opened with. A door that fails gives its code back.
    void deviceOfDriveF() {
        setDevice("");
        LinuxMediaControl control = recordingControl();
        QCOMPARE(control.send("Open f:/: Alias one Type CDAudio"), 0);
        setDevice("/dev/sr1");
        QCOMPARE(control.send("Open f:/: Alias two Type CDAudio"), 0);
        m_doorCode = LinuxMediaControl::kHardware;
        QCOMPARE(control.send("Set one Door Open"), LinuxMediaControl::kHardware);
        QCOMPARE(control.send("Set two Door Closed"), LinuxMediaControl::kHardware);
        QCOMPARE(m_calls, (std::vector<DoorCall>{{"/dev/cdrom", true}, {"/dev/sr1", false}}));
    }

    // The real door against things that are not CD drives: an error code at once, no
    // ioctl on anything but a block device, and no hang on a FIFO.
    void realDoorOnStandIns_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("code");
        QTest::newRow("plain file") << "file" << LinuxMediaControl::kUnsupportedFunction;
        QTest::newRow("folder") << "." << LinuxMediaControl::kUnsupportedFunction;
        QTest::newRow("fifo") << "fifo" << LinuxMediaControl::kUnsupportedFunction;
        QTest::newRow("character device") << "/dev/null" << LinuxMediaControl::kUnsupportedFunction;
        QTest::newRow("missing") << "missing" << LinuxMediaControl::kDeviceNotReady;
    }
    void realDoorOnStandIns() {
        QFETCH(QString, device);
        QFETCH(int, code);
        QFile file(m_dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ::mkfifo(m_dir.filePath("fifo").toLocal8Bit().constData(), 0600);
        const QString path = device.startsWith('/') ? device : m_dir.filePath(device);
        setDevice(path);
        LinuxMediaControl control;
        QCOMPARE(control.send("Open f:/: Alias vvf:/ Type CDAudio"), 0);
        QCOMPARE(control.send("Set vvf:/ Door Open"), code);
        QCOMPARE(control.send("Set vvf:/ Door Closed"), code);
        QCOMPARE(LinuxMediaControl::moveDoor(path.toStdString(), true), code);
    }
};

QTEST_GUILESS_MAIN(MediaControlLayerTest)
#include "media_control_layer_test.moc"
