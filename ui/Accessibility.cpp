// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Accessibility.h"

#include "platform/Texts.h"
#include "ui/StopwatchDisplay.h"
#include "ui/TfmZahl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QVariant>

#include <string>
#include <vector>

namespace quirindo {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Row and position of a digit field or a mark (both numbered 1..20 row by row).
QString Place(int number)
{
    return QString::fromStdString(Texts::Place((number - 1) / PositionCount + 1, (number - 1) % PositionCount + 1));
}

// A digit field: an editable drop-down named by its place, its digit the
// value. Qt's own interface names an editable drop-down by its text on
// Linux, so a screen reader would hear only "0".
class DigitFieldAccessible : public QAccessibleWidget {
public:
    explicit DigitFieldAccessible(QComboBox* field) : QAccessibleWidget(field, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            return field()->currentText();
        }
        return QAccessibleWidget::text(t);
    }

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

private:
    QComboBox* field() const { return static_cast<QComboBox*>(widget()); }
};

// A label of the window, a picture (a mark, an overlay, the cover) or a text
// display, or the stopwatch's display. A picture is named by its accessible
// name. A display is named by its accessible name with its text as the value
// (the secret's "8699", the stopwatch's "12,34 s"), or by its text where it
// has none (the heading), and its text is readable through the text
// interface, as a screen reader reads a label. A hidden display holds no
// text. What a label is, is read when asked: the interface is made when the
// label is, before it has its name.
class DisplayAccessible : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleValueInterface {
public:
    explicit DisplayAccessible(QWidget* display) : QAccessibleWidget(display) {}

    QAccessible::Role role() const override
    {
        const QString name = widget()->objectName();
        if (name.startsWith(QLatin1String("Image"))) {
            return QAccessible::Graphic;  // also before its picture is decoded
        }
        return name == QLatin1String("Label6") ? QAccessible::Heading : QAccessible::StaticText;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::ValueInterface && isStopwatch()) {
            return static_cast<QAccessibleValueInterface*>(this);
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

    // The text interface: read only, no caret, no selection.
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
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // The value interface, for the stopwatch alone: its reading in seconds,
    // so that a change of it reaches AT-SPI as a value change. "12,34 s" is
    // 12.34; a hidden display is 0.
    QVariant currentValue() const override
    {
        QString reading = shown();
        reading.chop(2);
        return reading.replace(u',', u'.').toDouble();
    }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.01; }

private:
    // The text on view: a label's (which holds none while hidden), or the
    // stopwatch's reading while its display is shown.
    QString shown() const
    {
        if (const auto* label = qobject_cast<const QLabel*>(widget())) {
            return label->text();
        }
        const auto* stopwatch = static_cast<const StopwatchDisplay*>(widget());
        return stopwatch->isHidden() ? QString() : stopwatch->text();
    }
    bool isStopwatch() const { return widget()->objectName() == QLatin1String("StaticText2"); }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || widget->isWindow() || !qobject_cast<TfmZahl*>(widget->window())) {
        return nullptr;
    }
    if (auto* field = qobject_cast<QComboBox*>(widget)) {
        return new DigitFieldAccessible(field);
    }
    if (qobject_cast<QLabel*>(widget) || qobject_cast<StopwatchDisplay*>(widget)) {
        return new DisplayAccessible(widget);
    }
    return nullptr;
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

QString AccessibleName(ControlId id)
{
    switch (id.kind) {
    case ControlKind::ComboBox: return Place(id.number);
    case ControlKind::Image:
        if (id.number <= 20) {
            return MarkName(Image(21));
        }
        switch (id.number) {
        case 25: return Text(Texts::WinPictureName);
        case 26: return Text(Texts::LossPictureName);
        case 27: return Text(Texts::LegendName);
        case 28: return Text(Texts::CoverName);
        }
        break;  // the templates: never shown, never named
    case ControlKind::Panel:
        if (id.number % 2 == 0) {
            return QString::fromStdString(Texts::MarkPanelName(id.number / 2));
        }
        break;
    case ControlKind::StaticText: return Text(id.number == 1 ? Texts::SecretDisplayName : Texts::StopwatchName);
    case ControlKind::Button:
    case ControlKind::Label:
    case ControlKind::Timer: break;
    }
    return {};
}

QString AccessibleDescription(ControlId id)
{
    switch (id.kind) {
    case ControlKind::Image:
        if (id.number <= 20) {
            return Place(id.number);
        }
        if (id.number == 27) {
            return Text(Texts::LegendLines);
        }
        break;
    case ControlKind::Button:
        switch (id.number) {
        case 6: return Text(Texts::EndDescription);
        case 8: return Text(Texts::HelpDescription);
        case 9: return LevelButtonDescription(Text(Texts::ToHardCaption));
        }
        break;
    case ControlKind::ComboBox:
    case ControlKind::Panel:
    case ControlKind::Label:
    case ControlKind::StaticText:
    case ControlKind::Timer: break;
    }
    return {};
}

QString MarkName(ControlId markTemplate)
{
    switch (markTemplate.number) {
    case 21: return Text(Texts::MarkUnchecked);
    case 22: return Text(Texts::MarkElsewhere);
    case 23: return Text(Texts::MarkAbsent);
    case 24: return Text(Texts::MarkExact);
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

QString LevelButtonDescription(const QString& caption)
{
    return QString::fromStdString(Texts::LevelDescription(caption.toStdString()));
}

QString RestartDescription(const QString& secret)
{
    return QString::fromStdString(Texts::RestartDescription(secret.toStdString()));
}

QKeySequence ButtonShortcut(ControlId button)
{
    switch (button.number) {
    case 6: return QKeySequence(Qt::CTRL | Qt::Key_Q);
    case 7: return QKeySequence(Qt::Key_F2);
    case 8: return QKeySequence(Qt::Key_F1);
    }
    return {};
}

}  // namespace quirindo
