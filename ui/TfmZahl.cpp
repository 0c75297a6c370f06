// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TfmZahl.h"

#include "ui/BevelPanel.h"
#include "ui/DigitFields.h"
#include "ui/ErrorDisplay.h"
#include "ui/StopwatchDisplay.h"

#include "log/ActivityLog.h"
#include "platform/AppData.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace quirindo {

TfmZahl* fmZahl = nullptr;

TfmZahl::TfmZahl(SecondsClock clock, MonotonicClock elapsed, QWidget* parent)
    : TfmZahl(GetSpecialFolder(CSIDL_APPDATA), std::move(clock), std::move(elapsed), parent)
{
}

TfmZahl::TfmZahl(const std::string& appDataFolder, SecondsClock clock, MonotonicClock elapsed, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      game_(*this, *this, std::move(clock), std::move(elapsed))
{
    LoadEmbeddedFonts();

    setObjectName(QStringLiteral("fmZahl"));
    setWindowTitle(WindowCaption());
    setFixedSize(ClientWidth, ClientHeight);
    setFont(DesignFont(FontRole::Window));
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));  // clBtnFace
    setPalette(background);
    setAutoFillBackground(true);

    Build();

    // Centred on the primary screen, in whole pixels, never beyond its top
    // or left edge.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + std::max(0, (area.width() - width()) / 2),
             area.y() + std::max(0, (area.height() - height()) / 2));
    }

    LogFileName = LogFileNameIn(appDataFolder);
}

TfmZahl::~TfmZahl()
{
    if (fmZahl == this) {
        fmZahl = nullptr;
    }
}

void TfmZahl::Build()
{
    // The marks are decoded now. The three overlays and the cover keep their
    // compressed data (compiled into the program) until they are first
    // shown, which many runs never do (a JPEG picture of the framework
    // decodes as late); each is decoded once.
    for (Picture picture : {Picture::QuestionMark, Picture::LightBulb, Picture::RedCross, Picture::OkDisc}) {
        pictures_[picture] = LoadPicture(picture, devicePixelRatioF());
    }

    DigitFields digitFields;
    for (const ControlDesign& design : WindowDesign) {
        QWidget* parent = this;
        if (design.parentPanel != 0) {
            parent = widget(Panel(design.parentPanel));
        }
        QObject* control = design.create(*this, parent);
        if (auto* field = qobject_cast<QComboBox*>(control)) {
            digitFields.SetUp(*field, QString::fromUtf8(design.text), DesignFont(design.font));
        }
        control->setObjectName(QString::fromStdString(Name(design.id)));
        controls_[design.id] = control;
        Configure(design, control);
    }

    // Pictures and labels are painted on the window's surface, under every
    // windowed control: lowering them in reverse creation order leaves them
    // at the bottom in creation order, the overlays lowest of all.
    for (auto design = WindowDesign.rbegin(); design != WindowDesign.rend(); ++design) {
        const ControlKind kind = design->id.kind;
        if (design->parentPanel == 0 && (kind == ControlKind::Image || kind == ControlKind::Label)) {
            widget(design->id)->lower();
        }
    }

    // Tab order: the buttons and digit fields in the order of their tab
    // positions; panels and static texts are no tab stops.
    std::vector<const ControlDesign*> tabStops;
    for (const ControlDesign& design : WindowDesign) {
        const ControlKind kind = design.id.kind;
        if (design.tabOrder >= 0 && (kind == ControlKind::Button || kind == ControlKind::ComboBox)) {
            tabStops.push_back(&design);
        }
    }
    std::sort(tabStops.begin(), tabStops.end(),
              [](const ControlDesign* a, const ControlDesign* b) { return a->tabOrder < b->tabOrder; });
    for (std::size_t i = 1; i < tabStops.size(); ++i) {
        setTabOrder(widget(tabStops[i - 1]->id), widget(tabStops[i]->id));
    }
    widget(tabStops.front()->id)->setFocus();
}

void TfmZahl::Configure(const ControlDesign& design, QObject* control)
{
    const QString text = QString::fromUtf8(design.text);

    if (auto* timer = qobject_cast<QTimer*>(control)) {
        timer->setInterval(design.interval);
        if (design.id == Timer(2)) {
            stopwatchTick_ = design.interval;
        }
        timer->setTimerType(Qt::PreciseTimer);  // the stopwatch keeps pace where the system allows
        const auto handler = design.handler;
        connect(timer, &QTimer::timeout, this, [this, handler] { (this->*handler)(); });
        return;
    }

    auto* widget = static_cast<QWidget*>(control);
    const int offset = design.parentPanel != 0 ? BevelPanel::InnerOffset : 0;
    widget->setGeometry(design.left + offset, design.top + offset, design.width, design.height);
    if (design.font != FontRole::None) {
        ApplyDesignFont(*widget, design.font);
    }

    switch (design.id.kind) {
    case ControlKind::Button: {
        auto* button = static_cast<QPushButton*>(widget);
        button->setText(text);
        // No default button; Return and Enter press the focused button, as
        // Space does.
        button->setDefault(false);
        button->setAutoDefault(true);
        const auto handler = design.handler;
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        break;
    }
    case ControlKind::Image: {
        auto* image = static_cast<QLabel*>(widget);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // unscaled, from the top-left corner
        if (DecodedWhenShown(design.picture)) {
            undecoded_[design.id] = design.picture;
        } else {
            image->setPixmap(pictures_.at(design.picture));
        }
        break;
    }
    case ControlKind::Label: {
        auto* label = static_cast<QLabel*>(widget);
        label->setText(text);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setAutoFillBackground(true);  // opaque: the window's background behind the text
        break;
    }
    case ControlKind::StaticText: {
        if (auto* stopwatch = qobject_cast<StopwatchDisplay*>(widget)) {
            stopwatch->setText(text);  // framed and aligned by its class
            break;
        }
        auto* display = static_cast<QLabel*>(widget);
        display->setText(text);
        display->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        display->setLineWidth(1);
        display->setAutoFillBackground(true);
        break;
    }
    case ControlKind::ComboBox:  // made editable with the digits when it was created
    case ControlKind::Panel:
    case ControlKind::Timer: break;
    }

    widget->setEnabled(design.input != Input::Disabled);
    widget->setVisible(design.visible);
}

// ------------------------------------------------------------ controls

QObject* TfmZahl::control(ControlId id) const
{
    const auto found = controls_.find(id);
    assert(found != controls_.end());
    return found->second;
}

QWidget* TfmZahl::widget(ControlId id) const
{
    assert(id.kind != ControlKind::Timer);
    return static_cast<QWidget*>(control(id));
}

void TfmZahl::SetEnabled(ControlId id, bool enabled)
{
    if (id.kind == ControlKind::Timer) {
        auto* timer = static_cast<QTimer*>(control(id));
        if (!enabled) {
            timer->stop();  // the interval in progress is discarded
        } else if (!timer->isActive()) {
            if (timer == Timer2) {
                // The stopwatch's display shows a new reading at each tick,
                // and a screen shows no more pictures than its refresh rate.
                const qreal rate = screen()->refreshRate();
                const int frame = rate > 0 ? static_cast<int>(std::ceil(1000.0 / rate)) : 0;
                timer->setInterval(std::max(stopwatchTick_, frame));
            }
            timer->start();  // a running timer goes on unchanged
        }
        return;
    }
    widget(id)->setEnabled(enabled);
}

void TfmZahl::SetVisible(ControlId id, bool visible)
{
    if (visible) {
        DecodeWhenShown(id);
    }
    widget(id)->setVisible(visible);
}

void TfmZahl::DecodeWhenShown(ControlId id)
{
    const auto pending = undecoded_.find(id);
    if (pending != undecoded_.end()) {
        static_cast<QLabel*>(control(id))->setPixmap(LoadPicture(pending->second, devicePixelRatioF()));
        undecoded_.erase(pending);
    }
}

QPixmap TfmZahl::heldPicture(ControlId image)
{
    DecodeWhenShown(image);
    return static_cast<QLabel*>(control(image))->pixmap();
}

std::string TfmZahl::Text(ControlId field) const
{
    assert(field.kind == ControlKind::ComboBox);
    return static_cast<QComboBox*>(control(field))->currentText().toStdString();
}

void TfmZahl::SetText(ControlId id, const std::string& text)
{
    const QString value = QString::fromStdString(text);
    switch (id.kind) {
    case ControlKind::ComboBox: {
        auto* field = static_cast<QComboBox*>(control(id));
        const int item = field->findText(value);
        if (item >= 0) {
            field->setCurrentIndex(item);
        }
        field->setEditText(value);
        break;
    }
    case ControlKind::Button: static_cast<QPushButton*>(control(id))->setText(value); break;
    case ControlKind::StaticText:
        if (auto* stopwatch = qobject_cast<StopwatchDisplay*>(control(id))) {
            stopwatch->setText(value);
            break;
        }
        [[fallthrough]];
    case ControlKind::Label: static_cast<QLabel*>(control(id))->setText(value); break;
    case ControlKind::Image:
    case ControlKind::Panel:
    case ControlKind::Timer: assert(!"a control without a text"); break;
    }
}

void TfmZahl::CopyPicture(ControlId target, ControlId source)
{
    static_cast<QLabel*>(control(target))->setPixmap(static_cast<QLabel*>(control(source))->pixmap());
}

void TfmZahl::WriteLog() { quirindo::WriteLog(LogFileName, LogText); }

// ------------------------------------------------------------ handlers

void TfmZahl::Run(void (Game::*handler)())
{
    const auto call = [this, handler] { (game_.*handler)(); };
    if (unattended_) {
        RunUnattended(call);
    } else {
        RunHandler(this, call);
    }
}

void TfmZahl::CloseUnattended()
{
    unattended_ = true;
    close();
}

void TfmZahl::FormActivate() { Run(&Game::FormActivate); }
void TfmZahl::FormCloseQuery() { Run(&Game::FormCloseQuery); }
void TfmZahl::Button1Click() { Run(&Game::Button1Click); }
void TfmZahl::Button2Click() { Run(&Game::Button2Click); }
void TfmZahl::Button3Click() { Run(&Game::Button3Click); }
void TfmZahl::Button4Click() { Run(&Game::Button4Click); }
void TfmZahl::Button5Click() { Run(&Game::Button5Click); }
void TfmZahl::Button6Click() { close(); }
void TfmZahl::Button7Click() { Run(&Game::Button7Click); }
void TfmZahl::Button8Click() { Run(&Game::Button8Click); }
void TfmZahl::Button9Click() { Run(&Game::Button9Click); }
void TfmZahl::Timer1Timer() { Run(&Game::Timer1Timer); }
void TfmZahl::Timer2Timer() { Run(&Game::Timer2Timer); }

bool TfmZahl::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The first activation starts the first game; later ones (switching
    // programs and back, an error box closing) change nothing.
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        FormActivate();
    }
    return handled;
}

void TfmZahl::closeEvent(QCloseEvent* event)
{
    // Every way of closing ends here; the close query runs once, and the
    // window closes even when one of its lines could not be written.
    if (!closeQueried_) {
        closeQueried_ = true;
        FormCloseQuery();
    }
    event->accept();
}

}  // namespace quirindo
