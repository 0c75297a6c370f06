// SPDX-License-Identifier: GPL-3.0-or-later
// What the program takes from Qt beyond Qt's documented interface, checked
// against the Qt it is built with (the list: docs/qt-internals.md), so that
// a Qt that works otherwise fails here instead of leaving a feature quietly
// undone: Qt's connection to the accessibility bus and the object paths it
// answers on (AT-SPI, run under a private accessibility bus by the
// end-to-end test e2e_qt_internals), and what QT_XCB_NO_MITSHM does to the
// way frames reach the X server (e2e_qt_internals and
// e2e_qt_internals_no_mitshm). The choice of that setting for the program
// runs on the offscreen platform (qt_internals_tests).
#include "tests/support/WindowDriving.h"
#include "ui/AtSpiVisible.h"
#include "ui/FrameTransport.h"
#include "ui/StopwatchDisplay.h"
#include "ui/TfmZahl.h"

#include <QAccessible>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <vector>

using namespace quirindo;
using quirindo::testing::ShowAndActivate;
using quirindo::testing::WaitBound;

namespace {

constexpr std::int64_t FixedSecond = 1000000000;

// The environment variable `name` as it is (nullopt: not set), and put back
// as it was when the guard ends.
struct SavedVariable {
    explicit SavedVariable(const char* variable) : name(variable)
    {
        if (qEnvironmentVariableIsSet(name)) {
            value = qgetenv(name);
        }
    }
    ~SavedVariable()
    {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

    const char* name;
    std::optional<QByteArray> value;
};

// Whether this process has a segment of shared memory with the X server
// mapped, as Qt's xcb plug-in maps one for each window's frames: memory the
// X server made (a memfd or a file of /dev/shm, MIT-SHM 1.2) or a System V
// segment.
bool SharedMemoryWithXServer()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return false;
    }
    static const QRegularExpression shared(QStringLiteral(R"(^\S+ rw-s .*(/memfd:|/dev/shm/|/SYSV))"),
                                           QRegularExpression::MultilineOption);
    return shared.match(QString::fromLatin1(maps.readAll())).hasMatch();
}

// Every StateChanged event of AT-SPI that reaches a connection of its own.
class StateChanges : public QObject {
    Q_OBJECT
public:
    struct Change {
        QString sender, path, state;
        int value;
    };
    std::vector<Change> changes;

    bool Seen(const QString& sender, const QString& path, const QString& state, int value) const
    {
        for (const Change& change : changes) {
            if (change.sender == sender && change.path == path && change.state == state && change.value == value) {
                return true;
            }
        }
        return false;
    }

public slots:
    void changed(const QDBusMessage& message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() >= 2) {
            changes.push_back({message.service(), message.path(), arguments[0].toString(), arguments[1].toInt()});
        }
    }
};

// A connection of the test's own to the accessibility bus, as a screen
// reader has one.
QDBusConnection ScreenReaderConnection()
{
    const QDBusMessage address = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()) {
        return QDBusConnection(QString());
    }
    return QDBusConnection::connectToBus(address.arguments().constFirst().toString(), QStringLiteral("reader"));
}

}  // namespace

class QtInternalsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // Offscreen.
    void frameTransport_data();
    void frameTransport();

    // On an X server.
    void framesThroughSharedMemory();

    // On an X server with the accessibility bus.
    void atSpiBridge_data();
    void atSpiBridge();
    void visibleTold();

private:
    std::string appDataFolder() const { return QDir::toNativeSeparators(appData_.path()).toStdString(); }
    QTemporaryDir appData_;
};

void QtInternalsTest::initTestCase()
{
    QVERIFY(appData_.isValid());
    QVERIFY(QDir(appData_.path()).mkpath(QStringLiteral("Marlwick")));
}

// Where Qt is not as the program expects, it warns, and that fails a test here.
void QtInternalsTest::init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^Quirindo: "))); }

// ---------------------------------------------------------- frames to X

void QtInternalsTest::frameTransport_data()
{
    QTest::addColumn<bool>("display");  // DISPLAY names an X server
    QTest::addColumn<std::optional<QByteArray>>("player");
    QTest::addColumn<std::optional<QByteArray>>("chosen");

    using Value = std::optional<QByteArray>;
    QTest::newRow("nothing set: frames in the request") << true << Value() << Value("1");
    QTest::newRow("the player's 1 stands") << true << Value("1") << Value("1");
    // Qt sends frames in the request for any value; the player's own stands.
    QTest::newRow("the player's 0 stands") << true << Value("0") << Value("0");
    QTest::newRow("the player's empty value stands") << true << Value("") << Value("");
    QTest::newRow("no X display: nothing set") << false << Value() << Value();
}

void QtInternalsTest::frameTransport()
{
    QFETCH(bool, display);
    QFETCH(std::optional<QByteArray>, player);
    QFETCH(std::optional<QByteArray>, chosen);
    const SavedVariable savedDisplay("DISPLAY");
    const SavedVariable savedSetting("QT_XCB_NO_MITSHM");
    if (display) {
        qputenv("DISPLAY", ":7");
    } else {
        qunsetenv("DISPLAY");
    }
    if (player) {
        qputenv("QT_XCB_NO_MITSHM", *player);
    } else {
        qunsetenv("QT_XCB_NO_MITSHM");
    }

    ChooseFrameTransport();

    QCOMPARE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"), chosen.has_value());
    if (chosen) {
        QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), *chosen);
    }
}

// Qt's xcb plug-in hands the window's frames to the X server in shared
// memory, and in the request itself when QT_XCB_NO_MITSHM is set (to
// anything): the program sets it for fewer wake-ups a frame (FrameTransport.h).
// Run both ways, with the process's QT_XCB_NO_MITSHM deciding which.
void QtInternalsTest::framesThroughSharedMemory()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);
    // The window's frames are on the X server: the backing store that sends
    // them exists, with its segment if it has one.
    QTRY_VERIFY_WITH_TIMEOUT(
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32) ==
            window.grab().toImage().convertToFormat(QImage::Format_RGB32),
        WaitBound);
    QCOMPARE(SharedMemoryWithXServer(), !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
}

// ----------------------------------------------------------- AT-SPI

void QtInternalsTest::atSpiBridge_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("a button: Qt's own interface") << QStringLiteral("Button1");
    QTest::newRow("a digit field: the program's interface") << QStringLiteral("ComboBox1");
    QTest::newRow("the stopwatch: the program's interface") << QStringLiteral("StaticText2");
}

// With accessibility on, Qt is connected to the accessibility bus by the
// name the program looks for, and answers a screen reader for a control on
// the path the program sends the control's events from.
void QtInternalsTest::atSpiBridge()
{
    QFETCH(QString, control);
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), WaitBound);

    const QDBusConnection qtBus(QtAccessibilityConnection);
    QVERIFY2(qtBus.isConnected(),
             qPrintable(QStringLiteral("Qt has no connection named \"%1\" to the accessibility bus")
                            .arg(QtAccessibilityConnection)));
    auto* widget = window.findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    const QString path = AtSpiObjectPath(accessible);
    QVERIFY2(qtBus.objectRegisteredAt(path), qPrintable(QStringLiteral("nothing of Qt's at ") + path));

    QDBusConnection reader = ScreenReaderConnection();
    const auto closeReader = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("reader")); });
    QVERIFY(reader.isConnected());
    QDBusMessage get = QDBusMessage::createMethodCall(
        qtBus.baseService(), path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
    // Qt answers on the GUI thread, which the wait keeps running.
    const QDBusPendingCall call = reader.asyncCall(get);
    QTRY_VERIFY_WITH_TIMEOUT(call.isFinished(), WaitBound);
    const QDBusMessage reply = call.reply();
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    QCOMPARE(qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toString(),
             accessible->text(QAccessible::Name));
}

// A picture over the board hides the controls and brings them back: a
// screen reader gets "visible" for each from the program, from the path on
// which Qt answers for it.
void QtInternalsTest::visibleTold()
{
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), WaitBound);
    const QDBusConnection qtBus(QtAccessibilityConnection);
    QVERIFY(qtBus.isConnected());

    QDBusConnection reader = ScreenReaderConnection();
    const auto closeReader = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("reader")); });
    QVERIFY(reader.isConnected());
    StateChanges seen;
    // QtDBus takes its receiver by the slot's name only.
    QVERIFY(reader.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                           QStringLiteral("StateChanged"), &seen, SLOT(changed(QDBusMessage))));
    // The bus has taken the match rule once it answers a later call.
    QVERIFY(reader.interface()->isServiceRegistered(qtBus.baseService()).value());

    const QString button = AtSpiObjectPath(QAccessible::queryAccessibleInterface(window.Button1));
    const QString field = AtSpiObjectPath(QAccessible::queryAccessibleInterface(window.ComboBox1));

    QTest::mouseClick(window.Button8, Qt::LeftButton);  // "Hilfe": the legend covers the board
    QVERIFY(window.Button1->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(seen.Seen(qtBus.baseService(), button, QStringLiteral("visible"), 0), WaitBound);
    QTRY_VERIFY_WITH_TIMEOUT(seen.Seen(qtBus.baseService(), field, QStringLiteral("visible"), 0), WaitBound);

    window.Timer1Timer();  // the legend's three seconds are over
    QVERIFY(window.Button1->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(seen.Seen(qtBus.baseService(), button, QStringLiteral("visible"), 1), WaitBound);
    QTRY_VERIFY_WITH_TIMEOUT(seen.Seen(qtBus.baseService(), field, QStringLiteral("visible"), 1), WaitBound);
}

QTEST_MAIN(QtInternalsTest)
#include "QtInternalsTest.moc"
