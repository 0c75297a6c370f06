// SPDX-License-Identifier: GPL-3.0-or-later
// The running stopwatch on a real X server (tests/e2e/frames.sh starts one):
// the display follows the clock by itself, in a window of its own over its
// inside, with the very pixels the display paints, while the window's
// thread keeps only the counters; it gives way to the legend and the result
// picture, comes back after them, and leaves the stopped reading to the
// display.
#include "game/Stopwatch.h"
#include "tests/support/WindowDriving.h"
#include "ui/ReadingPicture.h"
#include "ui/StopwatchDisplay.h"
#include "ui/TfmZahl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>

using namespace quirindo;
using namespace quirindo::testing;

namespace {

constexpr std::int64_t FixedSecond = 1000000000;  // draws the secret 8699

// What the screen shows where the display's inside is.
QImage OnScreen(const StopwatchDisplay& display)
{
    const QRect inside = display.contentsRect();
    const QPoint at = display.mapToGlobal(inside.topLeft());
    return display.screen()
        ->grabWindow(0, at.x(), at.y(), inside.width(), inside.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What the display paints on its inside for its own text.
QImage Painted(StopwatchDisplay& display)
{
    return display.grab(display.contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the display's own paintings.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

}  // namespace

class FramesTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheClock();
};

void FramesTest::followsTheClock()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on an X server");
    QTemporaryDir appData;
    QVERIFY(QDir(appData.path()).mkpath(QStringLiteral("Marlwick")));
    TfmZahl window(QDir::toNativeSeparators(appData.path()).toStdString(), [] { return FixedSecond; });
    ShowAndActivate(window);
    StopwatchDisplay& display = *window.StaticText2;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(display.followingWindow(), 0u);

    TypeGuess(window, 1, QStringLiteral("1234"));
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    QVERIFY(window.Timer2->isActive());
    QTRY_VERIFY(display.followingWindow() != 0);
    QCOMPARE(window.Timer2->interval(), 1000);  // the counters only

    // What the screen shows is a recent reading of the clock (a frame old,
    // and the time the grab takes on a loaded machine), pixel for pixel as
    // the display paints it.
    std::optional<ReadingPicture> picture = display.MakePicture();
    QVERIFY(picture);
    const auto seenReading = [&]() -> QString {
        const QImage seen = OnScreen(display);
        const std::optional<StopwatchRun> run = window.game().StopwatchRunning();
        if (!run) {
            return {};
        }
        const auto hundredths = static_cast<int>(run->Elapsed(SystemMonotonic()) / std::chrono::milliseconds(10));
        for (int back = 0; back <= 50; ++back) {
            const std::string reading = Stopwatch::ReadingAfter(std::chrono::milliseconds(10 * (hundredths - back)));
            QRect changed;
            if (picture->Show(QString::fromStdString(reading), changed) && picture->picture() == seen) {
                return QString::fromStdString(reading);
            }
        }
        return {};
    };
    PaintCounter counter;
    display.installEventFilter(&counter);
    QElapsedTimer counting;
    counting.start();
    QString last;
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(200);
        const QString reading = seenReading();
        QVERIFY2(!reading.isEmpty() && reading != last, qPrintable(QStringLiteral("after ") + last));
        last = reading;
    }
    // Frames for a second or more, with the window's thread painting the
    // display no more than the counters' tick asks for, once a second (a
    // frame each would be 60 a second).
    const auto seconds = static_cast<int>(counting.elapsed() / 1000);
    QVERIFY2(counter.paints <= seconds + 2, qPrintable(QStringLiteral("%1 in %2 s").arg(counter.paints).arg(seconds)));
    display.removeEventFilter(&counter);

    // The legend covers the board: the display's window goes, the legend is
    // seen; after it the display follows the clock again.
    QTest::mouseClick(window.Button8, Qt::LeftButton);
    QVERIFY(display.isHidden());
    QCOMPARE(display.followingWindow(), 0u);
    QTRY_COMPARE(
        OnScreen(display),
        window.grab(QRect(display.mapTo(&window, display.contentsRect().topLeft()), display.contentsRect().size()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32));
    QTRY_VERIFY_WITH_TIMEOUT(display.followingWindow() != 0, 5000);
    QTRY_VERIFY(!seenReading().isEmpty());

    // The winning row stops the stopwatch: the display's own painting of
    // the reading it stopped at is what the screen shows, after the result
    // picture too.
    TypeGuess(window, 2, QStringLiteral("8699"));
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    QVERIFY(!window.Timer2->isActive());
    QCOMPARE(display.followingWindow(), 0u);
    QTRY_VERIFY_WITH_TIMEOUT(!window.Timer1->isActive(), 5000);
    QVERIFY(window.game().Won());
    QVERIFY(display.isVisible());
    const QString stopped = display.text();
    QTRY_COMPARE(OnScreen(display), Painted(display));
    QTest::qWait(100);
    QCOMPARE(display.text(), stopped);
    QCOMPARE(OnScreen(display), Painted(display));
}

QTEST_MAIN(FramesTest)
#include "FramesTest.moc"
