// SPDX-License-Identifier: GPL-3.0-or-later
// stopwatch_floor: the toolkit's floor for the running stopwatch, the
// smallest Qt program that shows what the game's stopwatch display shows.
// A window of the game's size holds one plain widget at the display's place
// and of its size (StaticText2 of the window's design table), which paints
// a running reading such as "12,34 s" in the display's font and colour with
// QPainter::drawText, the whole widget at each tick, at the stopwatch's
// pace (StopwatchPace: the screen's frame time, never more often than
// Timer2's 10 ms). The reading is the time since a mouse press anywhere in
// the window started it, as a click on "Prüfung 1" starts the game's.
// Nothing else: no frame, no glyphs laid out once, no smaller damage region,
// no game, no log. The running stopwatch's CPU is reported against it.
#include "platform/Texts.h"
#include "ui/StopwatchPace.h"
#include "ui/WindowDesign.h"

#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <optional>

using namespace quirindo;

namespace {

const ControlDesign& Design(ControlId id)
{
    return *std::find_if(WindowDesign.begin(), WindowDesign.end(),
                         [id](const ControlDesign& design) { return design.id == id; });
}

// A widget that shows one text, centred at the top, on its background.
class ReadingWidget : public QWidget {
public:
    explicit ReadingWidget(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);  // it paints its whole rectangle
    }

    void setText(const QString& text)
    {
        if (text != text_) {
            text_ = text;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.setPen(DesignColour(FontRole::Heading));
        painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop, text_);
    }

private:
    QString text_;
};

// The window: a press anywhere starts the reading.
class FloorWindow : public QWidget {
public:
    FloorWindow()
    {
        setFixedSize(ClientWidth, ClientHeight);
        const ControlDesign& display = Design(StaticText(2));
        reading_.setGeometry(display.left, display.top, display.width, display.height);
        reading_.setFont(DesignFont(display.font));
        reading_.setText(QString::fromUtf8(display.text));
        timer_.setTimerType(Qt::PreciseTimer);  // as the game's Timer2
        timer_.setInterval(Design(Timer(2)).interval);
        connect(&timer_, &QTimer::timeout, this, [this] { Show(); });
        pace_.emplace(timer_, reading_);  // after the designed interval is set: it starts from it
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        if (!start_) {
            start_ = std::chrono::steady_clock::now();
            pace_->Start();
            Show();
        }
    }

private:
    void Show()
    {
        const auto hundredths =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *start_).count() /
            10;
        const auto seconds = static_cast<std::int32_t>(hundredths / 100);
        reading_.setText(QString::fromStdString(Texts::StopwatchReading(
            seconds, static_cast<std::int32_t>(hundredths / 10 % 10), static_cast<std::int32_t>(hundredths % 10))));
    }

    ReadingWidget reading_{this};
    QTimer timer_;
    std::optional<StopwatchPace> pace_;
    std::optional<std::chrono::steady_clock::time_point> start_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FloorWindow window;
    window.show();
    return app.exec();
}
