// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TfmZahl.h"

#include "ui/Accessibility.h"
#include "ui/AtSpiVisible.h"
#include "ui/BevelPanel.h"
#include "ui/DigitFields.h"
#include "ui/ErrorDisplay.h"
#include "ui/FocusGuide.h"
#include "ui/StopwatchDisplay.h"
#include "ui/StopwatchPace.h"

#include "log/ActivityLog.h"
#include "platform/AppData.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <optional>
#include <type_traits>

namespace quirindo {

TfmZahl* fmZahl = nullptr;

namespace {

// The full-window pictures: win, loss, legend.
bool IsOverlayControl(ControlId id) { return IsOverlay(DesignOf(id).picture); }

// The labels and static texts that show a text and hold it aside while they
// are hidden. The stopwatch's display keeps its reading and tells nothing of
// it while hidden (its accessible interface sees to that).
bool IsDisplay(ControlId id)
{
    return (id.kind == ControlKind::Label || id.kind == ControlKind::StaticText) && id != TimeDisplay;
}

// Makes the control of the member's type (QPushButton, QComboBox,
// BevelPanel, QLabel, StopwatchDisplay or QTimer) and stores it in the member.
template <auto Member>
QObject* Make(TfmZahl& window, QWidget* parent)
{
    using Control = std::remove_pointer_t<std::remove_reference_t<decltype(window.*Member)>>;
    Control* control = nullptr;
    if constexpr (std::is_same_v<Control, QTimer>) {
        control = new QTimer(&window);
    } else {
        control = new Control(parent);
    }
    window.*Member = control;
    return control;
}

// Each control of the window's design: the member that holds it and, for a
// button or a timer, the handler its click or its event runs.
struct Binding {
    ControlId id;
    QObject* (*make)(TfmZahl& window, QWidget* parent);
    void (TfmZahl::*handler)() = nullptr;
};

// The id of a control and the maker of its member, e.g. M(Button, 5).
#define M(kind, n) kind(n), &Make<&TfmZahl::kind##n>

// clang-format off
// In the order the members are declared.
const Binding Bindings[] = {
    {M(Button, 1), &TfmZahl::Button1Click},
    {M(ComboBox, 1)},
    {M(ComboBox, 2)},
    {M(ComboBox, 3)},
    {M(ComboBox, 4)},
    {M(Panel, 1)},
    {M(Panel, 2)},
    {M(Image, 1)},
    {M(Image, 2)},
    {M(Image, 3)},
    {M(Image, 4)},
    {M(Button, 2), &TfmZahl::Button2Click},
    {M(ComboBox, 5)},
    {M(ComboBox, 6)},
    {M(ComboBox, 7)},
    {M(ComboBox, 8)},
    {M(Panel, 3)},
    {M(Panel, 4)},
    {M(Image, 5)},
    {M(Image, 6)},
    {M(Image, 7)},
    {M(Image, 8)},
    {M(Button, 3), &TfmZahl::Button3Click},
    {M(ComboBox, 9)},
    {M(ComboBox, 10)},
    {M(ComboBox, 11)},
    {M(ComboBox, 12)},
    {M(Panel, 5)},
    {M(Panel, 6)},
    {M(Image, 9)},
    {M(Image, 10)},
    {M(Image, 11)},
    {M(Image, 12)},
    {M(Button, 4), &TfmZahl::Button4Click},
    {M(ComboBox, 13)},
    {M(ComboBox, 14)},
    {M(ComboBox, 15)},
    {M(ComboBox, 16)},
    {M(Panel, 7)},
    {M(Panel, 8)},
    {M(Image, 13)},
    {M(Image, 14)},
    {M(Image, 15)},
    {M(Image, 16)},
    {M(Button, 5), &TfmZahl::Button5Click},
    {M(ComboBox, 17)},
    {M(ComboBox, 18)},
    {M(ComboBox, 19)},
    {M(ComboBox, 20)},
    {M(Panel, 9)},
    {M(Panel, 10)},
    {M(Image, 17)},
    {M(Image, 18)},
    {M(Image, 19)},
    {M(Image, 20)},
    {M(Button, 6), &TfmZahl::Button6Click},
    {M(Button, 7), &TfmZahl::Button7Click},
    {M(Label, 2)},
    {M(Label, 3)},
    {M(Label, 4)},
    {M(Label, 5)},
    {M(Label, 6)},
    {M(StaticText, 1)},
    {M(Image, 21)},
    {M(Image, 22)},
    {M(Image, 23)},
    {M(Image, 24)},
    {M(Image, 25)},
    {M(Image, 26)},
    {M(Timer, 1), &TfmZahl::Timer1Timer},
    {M(Image, 27)},
    {M(Button, 8), &TfmZahl::Button8Click},
    {M(Timer, 2), &TfmZahl::Timer2Timer},
    {M(StaticText, 2)},
    {M(Button, 9), &TfmZahl::Button9Click},
    {M(Image, 28)},
};
// clang-format on

#undef M

static_assert(std::size(Bindings) == ControlCount);

const Binding& BindingOf(ControlId id)
{
    const auto binding =
        std::find_if(std::begin(Bindings), std::end(Bindings), [id](const Binding& each) { return each.id == id; });
    assert(binding != std::end(Bindings));
    return *binding;
}

}  // namespace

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
    setPalette(DesignPalette());  // whatever the desktop's palette
    // Every control has its place in the design, and the fields' drop-down
    // arrows are on their right, whatever the language's direction (Qt's
    // Arabic or Hebrew texts would turn the window's layout round).
    setLayoutDirection(Qt::LeftToRight);
    setAutoFillBackground(true);
    InstallAccessibleInterfaces();

    guide_ = std::make_unique<FocusGuide>(
        *this, [this](ControlId id) { return widget(id); }, [this] { focusNextChild(); });
    Build();
    stopwatchPace_ = std::make_unique<StopwatchPace>(*Timer2, *StaticText2);

    // The client area centred on the primary screen, in whole pixels, never
    // beyond its top or left edge; the frame, if any, lies around it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        setGeometry(area.x() + std::max(0, (area.width() - width()) / 2),
                    area.y() + std::max(0, (area.height() - height()) / 2), width(), height());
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
        const Binding& binding = BindingOf(design.id);
        creating_ = &design;  // a screen reader may ask for it while it is made
        QObject* control = binding.make(*this, parent);
        designs_[control] = &design;
        creating_ = nullptr;
        if (auto* field = qobject_cast<QComboBox*>(control)) {
            digitFields.SetUp(*field, QString::fromUtf8(design.text), DesignFont(design.font));
            RenewAccessibleInterface(field->lineEdit());  // made before it joined the field
        }
        control->setObjectName(QString::fromStdString(Name(design.id)));
        controls_[design.id] = control;
        Configure(design, control, binding.handler);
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

void TfmZahl::Configure(const ControlDesign& design, QObject* control, void (TfmZahl::*handler)())
{
    const QString text = QString::fromUtf8(design.text);

    if (auto* timer = qobject_cast<QTimer*>(control)) {
        timer->setInterval(design.interval);
        timer->setTimerType(Qt::PreciseTimer);  // the stopwatch keeps pace where the system allows
        connect(timer, &QTimer::timeout, this, [this, handler] { (this->*handler)(); });
        return;
    }

    auto* widget = static_cast<QWidget*>(control);
    widget->setAccessibleName(AccessibleName(design.id));
    widget->setAccessibleDescription(AccessibleDescription(design.id, text));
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
        button->setShortcut(ButtonShortcut(design.id));  // acts only while the button is shown and enabled
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        break;
    }
    case ControlKind::Image: {
        auto* image = static_cast<QLabel*>(widget);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // unscaled, from the top-left corner
        if (IsOverlay(design.picture)) {
            image->setFocusPolicy(Qt::ClickFocus);  // holds the keys while it covers the board
        }
        if (DecodedWhenShown(design.picture)) {
            undecoded_[design.id] = design.picture;
        } else {
            image->setPixmap(pictures_.at(design.picture));
        }
        break;
    }
    case ControlKind::Label: {
        auto* label = static_cast<QLabel*>(widget);
        displayTexts_[design.id] = text;
        label->setText(design.visible ? text : QString());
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
        displayTexts_[design.id] = text;
        display->setText(design.visible ? text : QString());
        display->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        display->setLineWidth(1);
        display->setAutoFillBackground(true);
        break;
    }
    case ControlKind::ComboBox:            // made editable with the digits when it was created
        widget->installEventFilter(this);  // Return presses the row's check button
        break;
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

const ControlDesign* TfmZahl::designOf(const QObject* control) const
{
    if (!control) {
        return nullptr;
    }
    const auto found = designs_.find(control);
    if (found != designs_.end()) {
        return found->second;
    }
    if (creating_ && control->parent() && (control->parent() == this || designs_.count(control->parent()) != 0) &&
        control->parent()->findChildren<QObject*>(Qt::FindDirectChildrenOnly).constLast() == control) {
        return creating_;  // the newest child of its parent, before it is registered
    }
    return nullptr;
}

QWidget* TfmZahl::widget(ControlId id) const
{
    assert(id.kind != ControlKind::Timer);
    return static_cast<QWidget*>(control(id));
}

void TfmZahl::SetEnabled(ControlId id, bool enabled)
{
    if (id.kind == ControlKind::Timer) {
        if (id == StopwatchTimer) {
            if (enabled) {
                stopwatchPace_->Start();
            } else {
                stopwatchPace_->Stop();
            }
            return;
        }
        auto* timer = static_cast<QTimer*>(control(id));
        if (!enabled) {
            timer->stop();  // the interval in progress is discarded
        } else if (!timer->isActive()) {
            timer->start();  // a running timer goes on unchanged
        }
        return;
    }
    widget(id)->setEnabled(enabled);
}

void TfmZahl::SetVisible(ControlId id, bool visible)
{
    QWidget* control = widget(id);
    const bool overlay = IsOverlayControl(id);
    if (visible) {
        DecodeWhenShown(id);
    } else if (overlay) {
        guide_->PictureHiding(id);
    }
    if (IsDisplay(id)) {
        ShowDisplayText(id, visible);
    }
    control->setVisible(visible);
    TellVisible(control, visible);
    if (visible && overlay) {
        guide_->PictureShown(id);
    }
    if (id == SecretDisplay) {
        UpdateRestartDescription();
    }
}

void TfmZahl::ShowDisplayText(ControlId id, bool visible)
{
    auto* display = static_cast<QLabel*>(control(id));
    display->setText(visible ? displayTexts_[id] : QString());
}

QString TfmZahl::displayText(ControlId id) const
{
    if (id == TimeDisplay) {
        return StaticText2->text();
    }
    assert(IsDisplay(id));
    return displayTexts_.at(id);
}

// While the secret shows on the board, "Neustart" (where the keyboard is
// after a result) describes it, so a screen reader tells it with the button.
void TfmZahl::UpdateRestartDescription()
{
    const QString description =
        widget(SecretDisplay)->isHidden() ? QString() : RestartDescription(displayTexts_.at(SecretDisplay));
    QWidget* restart = widget(RestartButton);
    if (restart->accessibleDescription() != description) {
        restart->setAccessibleDescription(description);
    }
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
    case ControlKind::Button: {
        auto* button = static_cast<QPushButton*>(control(id));
        button->setText(value);
        if (id == LevelButton) {
            button->setAccessibleDescription(AccessibleDescription(id, value));  // names the level it switches to
        }
        break;
    }
    case ControlKind::StaticText:
        if (id == TimeDisplay) {
            StaticText2->setText(value);  // read on request, never told (see Accessibility.h)
            break;
        }
        [[fallthrough]];
    case ControlKind::Label: {
        displayTexts_[id] = value;
        auto* display = static_cast<QLabel*>(control(id));
        if (display->isHidden()) {
            break;  // held until it is shown
        }
        display->setText(value);
        if (id == SecretDisplay) {
            UpdateRestartDescription();
        }
        break;
    }
    case ControlKind::Image:
    case ControlKind::Panel:
    case ControlKind::Timer: assert(!"a control without a text"); break;
    }
}

void TfmZahl::CopyPicture(ControlId target, ControlId source)
{
    auto* mark = static_cast<QLabel*>(control(target));
    mark->setPixmap(static_cast<QLabel*>(control(source))->pixmap());
    const QString meaning = MarkName(KindOfTemplate(source).value());
    if (mark->accessibleName() != meaning) {
        mark->setAccessibleName(meaning);  // a screen reader hears the mark's meaning
    }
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
void TfmZahl::Button1Click() { Check(1, &Game::Button1Click); }
void TfmZahl::Button2Click() { Check(2, &Game::Button2Click); }
void TfmZahl::Button3Click() { Check(3, &Game::Button3Click); }
void TfmZahl::Button4Click() { Check(4, &Game::Button4Click); }
void TfmZahl::Button5Click() { Check(5, &Game::Button5Click); }
void TfmZahl::Button6Click() { close(); }
void TfmZahl::Button7Click()
{
    guide_->ForgetRowResult();
    Run(&Game::Button7Click);
    guide_->AfterRestart(game_.HardMode());
}
void TfmZahl::Button8Click() { Run(&Game::Button8Click); }
void TfmZahl::Button9Click()
{
    guide_->ForgetRowResult();
    const bool wasHard = game_.HardMode();
    Run(&Game::Button9Click);
    guide_->AfterLevelSwitch(wasHard, game_.HardMode());
}
void TfmZahl::Timer1Timer() { Run(&Game::Timer1Timer); }
void TfmZahl::Timer2Timer() { Run(&Game::Timer2Timer); }

void TfmZahl::Check(int k, void (Game::*handler)())
{
    guide_->CheckBegins();
    Run(handler);
    guide_->CheckEnded(k, game_.LastRow());
}

bool TfmZahl::focusNextPrevChild(bool next)
{
    if (guide_->HoldsKeyboard()) {
        return true;  // the check places the keyboard when it is done
    }
    return QWidget::focusNextPrevChild(next);
}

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

bool TfmZahl::eventFilter(QObject* watched, QEvent* event)
{
    // Return or Enter in a digit field presses its row's check button, as a
    // click would, when the button could be clicked.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const ControlDesign* design = designOf(watched);
        const std::optional<RowPlace> place = design ? PlaceOf(design->id) : std::nullopt;
        if (enter && place && place->part == RowPart::DigitField) {
            auto* check = static_cast<QPushButton*>(widget(Row(place->row).checkButton));
            if (check->isVisible() && check->isEnabled()) {
                check->click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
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
