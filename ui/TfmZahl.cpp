// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TfmZahl.h"

#include "ui/Accessibility.h"
#include "ui/AtSpiVisible.h"
#include "ui/BevelPanel.h"
#include "ui/DigitFields.h"
#include "ui/ErrorDisplay.h"
#include "ui/StopwatchDisplay.h"
#include "ui/StopwatchPace.h"

#include "log/ActivityLog.h"
#include "platform/AppData.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace quirindo {

TfmZahl* fmZahl = nullptr;

namespace {

// The full-window pictures: win, loss, legend.
bool IsOverlayControl(ControlId id)
{
    const auto design =
        std::find_if(WindowDesign.begin(), WindowDesign.end(), [id](const ControlDesign& row) { return row.id == id; });
    return design != WindowDesign.end() && IsOverlay(design->picture);
}

// The labels and static texts that show a text and hold it aside while they
// are hidden. The stopwatch's display keeps its reading and tells nothing of
// it while hidden (its accessible interface sees to that).
bool IsDisplay(ControlId id)
{
    return (id.kind == ControlKind::Label || id.kind == ControlKind::StaticText) && id != StaticText(2);
}

// Can take the keyboard focus now: shown, enabled, in the window.
bool CanTakeFocus(const QWidget* widget, const QWidget* window)
{
    return widget && widget->isVisibleTo(window) && widget->isEnabled();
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
        creating_ = &design;  // a screen reader may ask for it while it is made
        QObject* control = design.create(*this, parent);
        designs_[control] = &design;
        creating_ = nullptr;
        if (auto* field = qobject_cast<QComboBox*>(control)) {
            digitFields.SetUp(*field, QString::fromUtf8(design.text), DesignFont(design.font));
            RenewAccessibleInterface(field->lineEdit());  // made before it joined the field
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
        timer->setTimerType(Qt::PreciseTimer);  // the stopwatch keeps pace where the system allows
        const auto handler = design.handler;
        connect(timer, &QTimer::timeout, this, [this, handler] { (this->*handler)(); });
        return;
    }

    auto* widget = static_cast<QWidget*>(control);
    widget->setAccessibleName(AccessibleName(design.id));
    widget->setAccessibleDescription(AccessibleDescription(design.id));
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
        button->installEventFilter(this);                // an announcement goes when the keyboard leaves
        const auto handler = design.handler;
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
        if (id == Timer(2)) {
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
        OverlayHiding(id);
    }
    if (IsDisplay(id)) {
        ShowDisplayText(id, visible);
    }
    control->setVisible(visible);
    TellVisible(control, visible);
    if (visible && overlay) {
        OverlayShown(control);
    }
    if (id == StaticText(1)) {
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
    if (id == StaticText(2)) {
        return StaticText2->text();
    }
    assert(IsDisplay(id));
    return displayTexts_.at(id);
}

// A picture covers the board: the keyboard goes to it, so that no hidden
// control takes keys, and a screen reader reads it out.
void TfmZahl::OverlayShown(QWidget* overlay)
{
    if (focusWidget() != overlay) {
        focusBeforeOverlay_ = focusWidget();
    }
    overlay->setFocus(Qt::OtherFocusReason);
}

// The board is back (it is shown before its picture goes): after a result
// the keyboard goes to "Neustart", after the legend back to where it was;
// else to the first control in tab order that can take it.
void TfmZahl::OverlayHiding(ControlId overlay)
{
    const QWidget* picture = widget(overlay);
    if (focusWidget() != picture) {
        return;
    }
    QWidget* next = picture == Image27 ? focusBeforeOverlay_.data() : Button7;
    if (!CanTakeFocus(next, this)) {
        next = nullptr;
        for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && CanTakeFocus(w, this)) {
                next = w;
                break;
            }
        }
    }
    if (next) {
        next->setFocus(Qt::TabFocusReason);  // as Tab would: a field's digit selected, ready to be typed over
    }
}

// While the secret shows on the board, "Neustart" (where the keyboard is
// after a result) describes it, so a screen reader tells it with the button.
void TfmZahl::UpdateRestartDescription()
{
    const QString description =
        StaticText1->isHidden() ? QString() : RestartDescription(displayTexts_.at(StaticText(1)));
    if (Button7->accessibleDescription() != description) {
        Button7->setAccessibleDescription(description);
    }
}

// `text` becomes the description of `at`, which the keyboard is about to
// enter, until the keyboard leaves it again (or the next such text): a
// screen reader tells it with the control's name and role as the keyboard
// arrives.
void TfmZahl::AnnounceAt(QWidget* at, const QString& text)
{
    EndAnnouncement();
    announcedAt_ = at;
    describedBefore_ = at->accessibleDescription();
    at->setAccessibleDescription(text);
}

void TfmZahl::EndAnnouncement()
{
    if (announcedAt_) {
        announcedAt_->setAccessibleDescription(describedBefore_);
    }
    announcedAt_ = nullptr;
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
        if (button == Button9) {
            button->setAccessibleDescription(LevelButtonDescription(value));
        }
        break;
    }
    case ControlKind::StaticText:
        if (id == StaticText(2)) {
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
        if (display == StaticText1) {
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
    const QString meaning = MarkName(source);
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
// A new game: the keyboard goes where it was at start, to "Prüfung 1", and
// a screen reader tells "Neues Spiel" with the level there.
void TfmZahl::Button7Click()
{
    ForgetRowResult();
    Run(&Game::Button7Click);
    if (!Button1->isEnabled() || Image25->isVisible() || Image26->isVisible()) {
        return;  // the new game did not begin
    }
    const QString told = NewGameAnnouncement(game_.HardMode());
    if (Button1->hasFocus()) {
        Announce(this, told);
    } else {
        // Told with the button as the keyboard arrives, in one go.
        AnnounceAt(Button1, told);
        Button1->setFocus(Qt::TabFocusReason);
    }
}
void TfmZahl::Button8Click() { Run(&Game::Button8Click); }
// A level switch: the level button, where the keyboard is, tells the new
// level ("Level Schwer") to a screen reader, in the log's words.
void TfmZahl::Button9Click()
{
    ForgetRowResult();
    const bool wasHard = game_.HardMode();
    Run(&Game::Button9Click);
    if (game_.HardMode() != wasHard) {
        Announce(this, LevelAnnouncement(game_.HardMode()));
    }
}
void TfmZahl::Timer1Timer() { Run(&Game::Timer1Timer); }
void TfmZahl::Timer2Timer() { Run(&Game::Timer2Timer); }

// The check of row k. While it runs the keyboard stays where it is: Qt would
// move it on as soon as the check locks the focused field or button, which
// is before the row's marks are set. Afterwards the window places it.
void TfmZahl::Check(int k, void (Game::*handler)())
{
    checking_ = true;
    Run(handler);
    checking_ = false;
    PlaceFocusAfterCheck(k);
}

// When the game goes on, the keyboard goes to the first field of the next
// row, where the player continues, and that field's description tells the
// checked row's result: a screen reader announces it with the move. It is
// described before the focus arrives, so that both are told at once. This
// is where Qt itself would put the keyboard after a click on the check
// button (the next field in tab order that is not locked), entered as Tab
// enters it, so the board looks the same as ever. A check that ends the
// game has handed the keyboard to the picture over the board; after a
// check that failed (a field without a digit) nothing is told, and the
// keyboard moves on from a locked field as Tab would.
void TfmZahl::PlaceFocusAfterCheck(int k)
{
    const QPointer<QWidget> told = rowResultField_;
    rowResultField_ = nullptr;
    if (k < game_.LastRow() && widget(Row(k + 1).checkButton)->isEnabled()) {
        QStringList marks;
        for (ControlId mark : Row(k).marks) {
            marks << widget(mark)->accessibleName();
        }
        rowResultField_ = widget(Row(k + 1).fields.front());
        rowResultField_->setAccessibleDescription(RowResultDescription(k, marks));
        rowResultField_->setFocus(Qt::TabFocusReason);  // its digit selected, ready to be typed over
    } else if (const QWidget* focused = focusWidget(); focused && !focused->isEnabled()) {
        focusNextChild();
    }
    // The earlier result goes once the keyboard has left its field (a screen
    // reader tells a change of the focused field's description at once), and
    // also where the keyboard could not leave it: an inactive window.
    if (told && told != rowResultField_) {
        told->setAccessibleDescription(QString());
    }
}

// A row's result told no longer holds: the keyboard has left its field, or
// a restart or level switch begins anew.
void TfmZahl::ForgetRowResult()
{
    if (rowResultField_) {
        rowResultField_->setAccessibleDescription(QString());
    }
    rowResultField_ = nullptr;
}

bool TfmZahl::focusNextPrevChild(bool next)
{
    if (checking_) {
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
    if (event->type() == QEvent::FocusOut && watched == announcedAt_) {
        const QWidget* now = QApplication::focusWidget();
        if (now && now != watched && now->window() == this) {
            EndAnnouncement();
        }
    }

    // A row's result is told once, when the keyboard arrives in the field
    // after the check; it goes when the keyboard leaves for another control
    // of the window, but not for the field's own list or another window.
    if (event->type() == QEvent::FocusOut && watched == rowResultField_) {
        const QWidget* now = QApplication::focusWidget();
        if (now && now != watched && now->window() == this) {
            ForgetRowResult();
        }
    }

    // Return or Enter in a digit field presses its row's check button, as a
    // click would, when the button could be clicked.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            for (int k = 1; k <= RowCount; ++k) {
                const BoardRow row = Row(k);
                if (std::any_of(row.fields.begin(), row.fields.end(),
                                [&](ControlId field) { return control(field) == watched; })) {
                    auto* check = static_cast<QPushButton*>(widget(row.checkButton));
                    if (check->isVisible() && check->isEnabled()) {
                        check->click();
                        return true;
                    }
                }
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
