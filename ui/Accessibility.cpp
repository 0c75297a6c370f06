// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Accessibility.h"

#include "platform/Texts.h"
#include "ui/StopwatchDisplay.h"
#include "ui/WindowDesign.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quirindo {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// "Zeile 2, Stelle 3": where a digit field or a mark stands.
QString Place(const RowPlace& place) { return QString::fromStdString(Texts::Place(place.row, place.position)); }

// What a player without mouse or sight gets of a control outside the rows:
// its name where its caption or text does not name it, its description, and
// the key that presses it, as a click would.
struct Presented {
    ControlId id;
    std::string_view name;
    std::string_view description;
    QKeyCombination key;
};

constexpr QKeyCombination NoKey = QKeyCombination::fromCombined(0);

// The controls outside the rows that have any of these; the level button's
// description follows its caption (AccessibleDescription).
constexpr Presented Outside[] = {
    {EndButton, {}, Texts::EndDescription, Qt::CTRL | Qt::Key_Q},
    {RestartButton, {}, {}, Qt::Key_F2},
    {HelpButton, {}, Texts::HelpDescription, Qt::Key_F1},
    {SecretDisplay, Texts::SecretDisplayName, {}, NoKey},
    {TimeDisplay, Texts::StopwatchName, {}, NoKey},
    {WinPicture, Texts::WinPictureName, {}, NoKey},
    {LossPicture, Texts::LossPictureName, {}, NoKey},
    {LegendPicture, Texts::LegendName, Texts::LegendLines, NoKey},
    {Cover, Texts::CoverName, {}, NoKey},
};

Presented PresentedOf(ControlId id)
{
    const auto found =
        std::find_if(std::begin(Outside), std::end(Outside), [id](const Presented& each) { return each.id == id; });
    return found != std::end(Outside) ? *found : Presented{id, {}, {}, NoKey};
}

// Read-only text for assistive technology: no caret, no selection, nothing
// to change. `shown()` is the text on view.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    QString text(int startOffset, int endOffset) const override
    {
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    // Each character where the whole text stands, on the screen: enough for
    // a review of the screen to find the text's line.
    QRect characterRect(int offset) const override
    {
        return offset >= 0 && offset < characterCount() ? shownRect() : QRect();
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

protected:
    virtual QString shown() const = 0;
    virtual QRect shownRect() const = 0;
};

// Where a widget is on the screen.
QRect ScreenRect(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

// An accessible object of the program's own, with no widget and no children
// of its own, that stands where `owner` is and under its interface.
class LeafAccessible : public QAccessibleInterface {
public:
    explicit LeafAccessible(QWidget* owner) : owner_(owner) {}

    bool isValid() const override { return !owner_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return owner_ ? ScreenRect(owner_) : QRect(); }

protected:
    QWidget* owner() const { return owner_.data(); }
    // Read only; hidden with its owner, or when `hidden`.
    QAccessible::State ReadOnlyState(bool hidden) const
    {
        QAccessible::State state;
        state.invisible = hidden || !owner_ || !owner_->isVisible();
        state.readOnly = true;
        return state;
    }

private:
    QPointer<QWidget> owner_;
};

// What the window last told a screen reader by itself (a new game, a level
// switch): a notification, which a screen reader speaks when it appears. It
// has no place on the board of its own; it stands where the window is.
class AnnouncementAccessible : public LeafAccessible {
public:
    using LeafAccessible::LeafAccessible;

    void setText(const QString& text) { text_ = text; }

    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    using LeafAccessible::setText;
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return ReadOnlyState(text_.isEmpty()); }

private:
    QString text_;
};

// The top level: a frame named by the window's caption, where a screen
// reader finds the title and the status bar it reads on request. Besides
// the controls it holds the window's announcement.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window),
          announcement_(QAccessible::registerAccessibleInterface(new AnnouncementAccessible(window)))
    {
    }
    ~WindowAccessible() override { QAccessible::deleteAccessibleInterface(announcement_); }

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == QAccessibleWidget::childCount() ? announcement() : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child == announcement() ? QAccessibleWidget::childCount() : QAccessibleWidget::indexOfChild(child);
    }

    AnnouncementAccessible* announcement() const
    {
        return static_cast<AnnouncementAccessible*>(QAccessible::accessibleInterface(announcement_));
    }

private:
    QAccessible::Id announcement_;
};

// A digit field: an editable drop-down named by its place, its digit the
// value and its text. It is a leaf: its edit part and list are its own
// business, so a screen reader entering it tells its name, its role and its
// digit, once. (Qt's own interface names an editable drop-down by its text
// on Linux, so a screen reader would hear only "0".) Its text lets a review
// of the screen read the digit where the field stands.
class DigitFieldAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit DigitFieldAccessible(QComboBox* field, QAccessible::Role role) : QAccessibleWidget(field, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            return shown();
        }
        return QAccessibleWidget::text(t);
    }
    using ReadOnlyText::text;

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.hasPopup = true;
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction()) {
            field()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

protected:
    QString shown() const override { return field()->currentText(); }
    QRect shownRect() const override { return ScreenRect(widget()); }

private:
    QComboBox* field() const { return static_cast<QComboBox*>(widget()); }
};

// The edit part of a digit field, which holds the keyboard for its field: a
// screen reader hears the field, not the edit part's selection and caret,
// so the part shows no state (Orca leaves out what an object without any
// state tells) and no text.
class FieldPartAccessible : public QAccessibleWidget {
public:
    explicit FieldPartAccessible(QWidget* part) : QAccessibleWidget(part, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State none;
        none.disabled = true;   // nothing enabled ...
        none.invisible = true;  // ... nothing shown
        return none;
    }
    void* interface_cast(QAccessible::InterfaceType) override { return nullptr; }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
};

// A label of the window: a picture (a mark, an overlay, the cover), the
// heading or a text display. A picture is named by its accessible name. A
// display is named by its accessible name with its text as the value (the
// secret's "8699"), or by its text where it has none (the heading), and its
// text is readable through the text interface, as a screen reader reads a
// label. A hidden display holds no text.
class DisplayAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    DisplayAccessible(QLabel* display, QAccessible::Role role) : QAccessibleWidget(display, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        const bool named = !widget()->accessibleName().isEmpty();
        if (t == QAccessible::Name && !named) {
            return shown();
        }
        if (t == QAccessible::Value && named) {
            return shown();
        }
        return QAccessibleWidget::text(t);
    }
    using ReadOnlyText::text;

protected:
    QString shown() const override { return static_cast<const QLabel*>(widget())->text(); }
    QRect shownRect() const override { return ScreenRect(widget()); }
};

// The stopwatch's reading inside its status bar: a text that is read when
// asked (a screen reader's command for the status bar reads its items), and
// that tells nothing when it changes, as a status bar's text does not call
// for attention. Its display's reading while shown, else nothing.
class ReadingAccessible : public LeafAccessible, public ReadOnlyText {
public:
    explicit ReadingAccessible(StopwatchDisplay* display) : LeafAccessible(display) {}

    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? shown() : QString(); }
    using ReadOnlyText::text;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override { return ReadOnlyState(false); }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }

protected:
    QString shown() const override
    {
        const auto* display = static_cast<const StopwatchDisplay*>(owner());
        return display && !display->isHidden() ? display->text() : QString();
    }
    QRect shownRect() const override { return rect(); }
};

// The stopwatch: a status bar named "Stoppuhr" whose one item is its
// reading. A screen reader reads it on request (Orca: its command for the
// status bar) and never unasked: nothing is told while it runs.
class StopwatchAccessible : public QAccessibleWidget {
public:
    StopwatchAccessible(StopwatchDisplay* display, QAccessible::Role role)
        : QAccessibleWidget(display, role),
          reading_(QAccessible::registerAccessibleInterface(new ReadingAccessible(display)))
    {
    }
    ~StopwatchAccessible() override { QAccessible::deleteAccessibleInterface(reading_); }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::accessibleInterface(reading_) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child == QAccessible::accessibleInterface(reading_) ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override { return rect().contains(x, y) ? child(0) : nullptr; }

    // The reading as the value, for the window's own checks and for tools
    // that read values.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            return QAccessible::accessibleInterface(reading_)->text(QAccessible::Name);
        }
        return QAccessibleWidget::text(t);
    }

private:
    QAccessible::Id reading_;
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    QWidget* top = widget->window();
    const auto* window = dynamic_cast<const DesignedWindow*>(top);
    if (!window) {
        return nullptr;
    }
    if (widget == top) {
        return new WindowAccessible(top);
    }
    const ControlDesign* design = window->designOf(widget);
    if (!design) {
        const ControlDesign* owner = window->designOf(widget->parentWidget());
        if (owner && owner->role == QAccessible::ComboBox && qobject_cast<QLineEdit*>(widget)) {
            return new FieldPartAccessible(widget);
        }
        return nullptr;  // a part of a control: a field's list
    }
    switch (design->role) {
    case QAccessible::ComboBox: return new DigitFieldAccessible(static_cast<QComboBox*>(widget), design->role);
    case QAccessible::Graphic:
    case QAccessible::Heading:
    case QAccessible::StaticText: return new DisplayAccessible(static_cast<QLabel*>(widget), design->role);
    case QAccessible::StatusBar: return new StopwatchAccessible(static_cast<StopwatchDisplay*>(widget), design->role);
    default: return nullptr;  // Qt's own: the buttons, the panels
    }
}

}  // namespace

void InstallAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void RenewAccessibleInterface(QObject* object)
{
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

void Announce(QWidget* window, const QString& text)
{
    auto* frame = dynamic_cast<WindowAccessible*>(QAccessible::queryAccessibleInterface(window));
    if (!frame) {
        return;
    }
    AnnouncementAccessible* announcement = frame->announcement();
    announcement->setText(text);
    QAccessibleEvent appeared(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appeared);
}

QString AccessibleName(ControlId id)
{
    if (const std::optional<RowPlace> place = PlaceOf(id)) {
        switch (place->part) {
        case RowPart::DigitField: return Place(*place);
        case RowPart::Mark: return MarkName(mkUnchecked);  // as on the board at start
        case RowPart::MarkPanel: return QString::fromStdString(Texts::MarkPanelName(place->row));
        case RowPart::FieldPanel:
        case RowPart::CheckButton: break;  // the check button by its caption
        }
        return {};
    }
    return Text(PresentedOf(id).name);
}

QString AccessibleDescription(ControlId id, const QString& text)
{
    if (const std::optional<RowPlace> place = PlaceOf(id)) {
        return place->part == RowPart::Mark ? Place(*place) : QString();
    }
    if (id == LevelButton) {
        return QString::fromStdString(Texts::LevelDescription(text.toStdString()));
    }
    return Text(PresentedOf(id).description);
}

QString MarkName(TMarkKind kind)
{
    switch (kind) {
    case mkUnchecked: return Text(Texts::MarkUnchecked);
    case mkElsewhere: return Text(Texts::MarkElsewhere);
    case mkAbsent: return Text(Texts::MarkAbsent);
    case mkExact: return Text(Texts::MarkExact);
    }
    return {};
}

QString RowResultDescription(int row, const QStringList& marks)
{
    std::vector<std::string> names;
    for (const QString& mark : marks) {
        names.push_back(mark.toStdString());
    }
    return QString::fromStdString(Texts::RowResult(row, names));
}

QString RestartDescription(const QString& secret)
{
    return QString::fromStdString(Texts::RestartDescription(secret.toStdString()));
}

QString LevelAnnouncement(bool hard) { return QString::fromStdString(Texts::LevelAnnouncement(hard)); }

QString NewGameAnnouncement(bool hard) { return QString::fromStdString(Texts::NewGameAnnouncement(hard)); }

QKeySequence ButtonShortcut(ControlId button)
{
    const QKeyCombination key = PresentedOf(button).key;
    return key == NoKey ? QKeySequence() : QKeySequence(key);
}

}  // namespace quirindo
