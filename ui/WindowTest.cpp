// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its design, keyboard order, stacking, digit fields, and
// whole games played through its widgets with the mouse and the keyboard.
#include "platform/Texts.h"
#include "tests/support/MemoryBoard.h"
#include "tests/support/PictureMatch.h"
#include "tests/support/WindowDriving.h"
#include "ui/BevelPanel.h"
#include "ui/StopwatchDisplay.h"
#include "ui/StopwatchPace.h"
#include "ui/TfmZahl.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <utility>

using namespace quirindo;
using quirindo::testing::PictureDifference;
using quirindo::testing::ShowAndActivate;
using quirindo::testing::TypeGuess;
using quirindo::testing::WaitBound;

namespace {

constexpr std::int64_t FixedSecond = 1000000000;  // draws the secret 8699
const QString FixedSecret = QStringLiteral("8699");

QString NameOf(ControlId id) { return QString::fromStdString(Name(id)); }

// The design control that `widget` is or belongs to (a digit field's line
// edit belongs to its field), by its object name.
QString ControlOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        for (const ControlDesign& design : WindowDesign) {
            if (widget->objectName() == NameOf(design.id)) {
                return widget->objectName();
            }
        }
    }
    return {};
}

// A framed label of the stopwatch display's design over `display`, hidden:
// what the display must look like.
void MakeDisplayLikeLabel(QLabel& label, const QWidget& display)
{
    label.hide();
    label.setGeometry(display.geometry());
    ApplyDesignFont(label, FontRole::Heading);
    label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label.setAutoFillBackground(true);
}

// The committed picture `file` as a screen of device pixel ratio `ratio` shows it: at 2,
// its drawing with twice the pixels ("name@2x.bmp").
QImage AssetImage(const QString& file, qreal ratio = 1)
{
    const QString name = ratio == 2 ? QString(file).insert(file.lastIndexOf(u'.'), QStringLiteral("@2x")) : file;
    QImage image(QStringLiteral(QUIRINDO_ASSETS "/") + name);
    return image.convertToFormat(QImage::Format_RGB32);
}

// The mark files, by the letters the test tables use.
QString MarkFile(QChar mark)
{
    switch (mark.unicode()) {
    case u'?': return QStringLiteral("question-mark.bmp");
    case u'E': return QStringLiteral("light-bulb.bmp");
    case u'A': return QStringLiteral("red-cross.bmp");
    case u'X': return QStringLiteral("ok-disc.bmp");
    }
    return {};
}

// What the window shows inside `target`, taken from a grab of the whole window, in the
// grab's own pixels (twice as many each way at a device pixel ratio of 2).
QImage Seen(const QImage& grab, const TfmZahl& window, const QWidget* target)
{
    const qreal ratio = grab.devicePixelRatio();
    const QPoint topLeft = target->mapTo(&window, QPoint(0, 0));
    return grab.copy(QRect(topLeft * ratio, target->size() * ratio));
}

void CompareRowMarks(TfmZahl& window, int k, const QString& marks)
{
    const QImage grab = window.grab().toImage();
    for (int position = 0; position < PositionCount; ++position) {
        const QWidget* mark = window.widget(Row(k).marks[position]);
        const QString difference =
            PictureDifference(Seen(grab, window, mark), AssetImage(MarkFile(marks[position]), grab.devicePixelRatio()));
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("row %1 position %2: expected %3; %4")
                                                      .arg(k)
                                                      .arg(position + 1)
                                                      .arg(marks[position])
                                                      .arg(difference)));
    }
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void initialState_data();
    void initialState();
    void designCoversTheBoard();
    void windowProperties();

    void focusStartsOnButton1();
    void tabOrder_data();
    void tabOrder();

    void stacking_data();
    void stacking();

    void digitField_data();
    void digitField();
    void digitFieldList();

    void keyPressesFocusedButton_data();
    void keyPressesFocusedButton();

    void wholeGame_data();
    void wholeGame();

    void stopwatchDisplay();
    void stopwatchDisplayWaitsForScreen();
    void runningStopwatch();

private:
    // The log's place for every window of these tests, in place of the
    // user's application-data folder.
    std::string appDataFolder() const { return QDir::toNativeSeparators(appData_.path()).toStdString(); }
    QTemporaryDir appData_;
};

void WindowTest::initTestCase()
{
    QVERIFY(appData_.isValid());
    QVERIFY(QDir(appData_.path()).mkpath(QStringLiteral("Marlwick")));
}

// ------------------------------------------------------------- design

void WindowTest::initialState_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < ControlCount; ++row) {
        QTest::newRow(Name(WindowDesign[row].id).c_str()) << row;
    }
}

// Every control as the window starts, against its row of the design and
// against the in-memory board's start state.
void WindowTest::initialState()
{
    QFETCH(int, row);
    const ControlDesign& design = WindowDesign[row];
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    const MemoryBoard board;
    const ControlState& start = board.State(design.id);
    QObject* control = window.control(design.id);
    QCOMPARE(control->objectName(), NameOf(design.id));

    if (design.id.kind == ControlKind::Timer) {
        auto* timer = static_cast<QTimer*>(control);
        QCOMPARE(timer->interval(), design.interval);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QCOMPARE(timer->isActive(), design.input == Input::Enabled);
        QCOMPARE(timer->isActive(), start.enabled);
        return;
    }

    auto* widget = static_cast<QWidget*>(control);
    QWidget* parent = design.parentPanel == 0 ? &window : window.widget(Panel(design.parentPanel));
    QCOMPARE(widget->parentWidget(), parent);
    const int offset = design.parentPanel == 0 ? 0 : BevelPanel::InnerOffset;
    QCOMPARE(widget->geometry(), QRect(design.left + offset, design.top + offset, design.width, design.height));
    QCOMPARE(widget->isVisibleTo(&window), design.visible);
    QCOMPARE(widget->isVisibleTo(&window), start.visible);
    QCOMPARE(widget->isEnabled(), design.input != Input::Disabled);
    QCOMPARE(widget->isEnabled(), start.enabled);

    QString text;
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        text = button->text();
    } else if (auto* field = qobject_cast<QComboBox*>(widget)) {
        text = field->currentText();
        QCOMPARE(field->count(), 10);
        QCOMPARE(field->itemText(9), QStringLiteral("9"));
        QVERIFY(field->isEditable());
        QCOMPARE(field->lineEdit()->maxLength(), 1);
        QCOMPARE(field->insertPolicy(), QComboBox::NoInsert);
        QCOMPARE(field->maxVisibleItems(), 8);
        QVERIFY(!field->completer());
    } else if (auto* label = qobject_cast<QLabel*>(widget); label && design.picture == Picture::None) {
        text = window.displayText(design.id);
        // A hidden display shows nothing, and holds nothing to read.
        QCOMPARE(label->text(), design.visible ? text : QString());
    } else if (auto* display = qobject_cast<StopwatchDisplay*>(widget)) {
        text = display->text();
    }
    QCOMPARE(text, QString::fromUtf8(design.text));
    QCOMPARE(text.toStdString(), start.text);

    if (design.picture != Picture::None) {
        const QImage shown = window.heldPicture(design.id).toImage();
        QVERIFY(!shown.isNull());
        // Nothing is drawn here: the picture held is the embedded file as decoded, so exact.
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 QImage(PicturePath(design.picture)).convertToFormat(QImage::Format_RGB32));
        // The board's start state names the template (or the overlay) whose picture it holds.
        const QImage held = window.heldPicture(start.picture).toImage();
        QCOMPARE(shown, held);
    }

    if (design.font != FontRole::None) {
        const QFont expected = DesignFont(design.font);
        const QFont font = widget->font();
        QCOMPARE(font.families(), expected.families());
        QCOMPARE(font.pixelSize(), expected.pixelSize());
        QCOMPARE(font.bold(), expected.bold());
        // A real face of the design's typeface or its embedded stand-in.
        QVERIFY2(expected.families().contains(QFontInfo(font).family()), qPrintable(QFontInfo(font).family()));
        const QColor colour = DesignColour(design.font);
        const QPalette::ColorRole role = design.id.kind == ControlKind::ComboBox ? QPalette::Text
                                         : design.id.kind == ControlKind::Button ? QPalette::ButtonText
                                                                                 : QPalette::WindowText;
        QCOMPARE(widget->palette().color(QPalette::Active, role),
                 colour.isValid() ? colour : window.palette().color(QPalette::Active, role));
    }
}

void WindowTest::designCoversTheBoard()
{
    const MemoryBoard board;
    std::vector<ControlId> designed;
    for (const ControlDesign& design : WindowDesign) {
        designed.push_back(design.id);
    }
    std::vector<ControlId> onBoard = board.AllControls();
    std::sort(designed.begin(), designed.end());
    std::sort(onBoard.begin(), onBoard.end());
    QVERIFY(designed == onBoard);
}

void WindowTest::windowProperties()
{
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    QCOMPARE(window.windowTitle(), QStringLiteral("Quirindo") + QString(105, u' ') + QStringLiteral("Marlwick"));
    QCOMPARE(window.size(), QSize(616, 487));
    QCOMPARE(window.minimumSize(), QSize(616, 487));
    QCOMPARE(window.maximumSize(), QSize(616, 487));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(window.palette().color(QPalette::Window), window.palette().color(QPalette::Button));

    ShowAndActivate(window);
    // The client area is centred, not the frame.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(window.geometry().topLeft(),
             QPoint(screen.x() + (screen.width() - 616) / 2, screen.y() + (screen.height() - 487) / 2));

    // The board is the same under a language written from right to left,
    // whose translation of Qt's texts turns the application's direction.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    TfmZahl rightToLeft(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(rightToLeft);
    const QImage underRightToLeft = rightToLeft.grab().toImage();
    rightToLeft.SetText(StaticText(2), "12,34 s");
    const QImage readingUnderRightToLeft = rightToLeft.grab().toImage();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    ShowAndActivate(window);
    QCOMPARE(underRightToLeft, window.grab().toImage());
    window.SetText(StaticText(2), "12,34 s");
    QCOMPARE(readingUnderRightToLeft, window.grab().toImage());
}

// ----------------------------------------------------------- keyboard

void WindowTest::focusStartsOnButton1()
{
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);
    QCOMPARE(ControlOf(QApplication::focusWidget()), QStringLiteral("Button1"));
}

void WindowTest::tabOrder_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("cycle");

    QStringList fields;
    for (int n = 1; n <= 20; ++n) fields << QStringLiteral("ComboBox%1").arg(n);
    QTest::newRow("at start") << QString()
                              << (QStringList{"Button1"} + fields + QStringList{"Button6", "Button8", "Button9"});
    QTest::newRow("hard level: rows 4 and 5 hidden")
        << QStringLiteral("Button9")
        << (QStringList{"Button1"} + fields.mid(0, 12) + QStringList{"Button6", "Button8", "Button9"});
    QTest::newRow("after the check of row 1: its fields disabled")
        << QStringLiteral("Button1") << (QStringList{"Button2"} + fields.mid(4) + QStringList{"Button6", "Button8"});
}

// Tab from each stop reaches the next one of the cycle; Shift+Tab goes back.
void WindowTest::tabOrder()
{
    QFETCH(QString, before);
    QFETCH(QStringList, cycle);
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);
    if (!before.isEmpty()) {
        QTest::mouseClick(window.findChild<QPushButton*>(before), Qt::LeftButton);
    }

    window.findChild<QWidget*>(cycle.front())->setFocus(Qt::TabFocusReason);
    QStringList forward;
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << ControlOf(QApplication::focusWidget());
    }
    QCOMPARE(forward, cycle.mid(1) + cycle.mid(0, 1));

    QStringList backward;
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.prepend(ControlOf(QApplication::focusWidget()));
    }
    QCOMPARE(backward, cycle);
}

// ----------------------------------------------------------- stacking

void WindowTest::stacking_data()
{
    QTest::addColumn<QString>("before");  // the button clicked first, if any
    QTest::addColumn<QPoint>("point");    // in the client area
    QTest::addColumn<QString>("top");     // the control seen there

    QTest::newRow("level button over the heading") << QString() << QPoint(40, 24) << "Button9";
    QTest::newRow("help button over the heading") << QString() << QPoint(576, 24) << "Button8";
    QTest::newRow("heading between the buttons") << QString() << QPoint(300, 30) << "Label6";
    QTest::newRow("digit field over its panel") << QString() << QPoint(41, 393) << "ComboBox1";
    QTest::newRow("panel around the digit fields") << QString() << QPoint(10, 365) << "Panel1";
    QTest::newRow("mark in its panel") << QString() << QPoint(406, 392) << "Image1";
    QTest::newRow("hard level: cover over row 5's fields") << "Button9" << QPoint(100, 100) << "Image28";
    QTest::newRow("hard level: cover over row 4's marks") << "Button9" << QPoint(500, 170) << "Image28";
    QTest::newRow("hard level: row 3 stays") << "Button9" << QPoint(41, 249) << "ComboBox9";
    QTest::newRow("legend over the heading") << "Button8" << QPoint(300, 30) << "Image27";
    QTest::newRow("legend over the help button") << "Button8" << QPoint(576, 24) << "Image27";
    QTest::newRow("legend over the stopwatch") << "Button8" << QPoint(360, 450) << "Image27";
}

void WindowTest::stacking()
{
    QFETCH(QString, before);
    QFETCH(QPoint, point);
    QFETCH(QString, top);
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);
    if (!before.isEmpty()) {
        QTest::mouseClick(window.findChild<QPushButton*>(before), Qt::LeftButton);
    }
    QCOMPARE(ControlOf(window.childAt(point)), top);
}

// -------------------------------------------------------- digit fields

void WindowTest::digitField_data()
{
    QTest::addColumn<bool>("emptyFirst");  // Backspace before typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pressReturn");
    QTest::addColumn<QString>("text");

    QTest::newRow("a digit in the emptied field") << true << "7" << false << "7";
    QTest::newRow("a second character is refused") << true << "12" << false << "1";
    QTest::newRow("a letter is taken") << true << "x" << false << "x";
    QTest::newRow("Return adds nothing to the list") << true << "x" << true << "x";
    QTest::newRow("the field can be emptied") << true << "" << true << "";
    QTest::newRow("typing into the full field is refused") << false << "5" << false << "0";
}

void WindowTest::digitField()
{
    QFETCH(bool, emptyFirst);
    QFETCH(QString, typed);
    QFETCH(bool, pressReturn);
    QFETCH(QString, text);
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);

    // Row 2: its check button is disabled, so Return stays in the field.
    QComboBox* field = window.ComboBox5;
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    QTest::keyClick(field->lineEdit(), Qt::Key_End);
    if (emptyFirst) {
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    }
    QTest::keyClicks(field, typed);
    if (pressReturn) {
        QTest::keyClick(field, Qt::Key_Return);
    }
    QCOMPARE(field->currentText(), text);
    QCOMPARE(window.Text(ComboBox(5)), text.toStdString());
    QCOMPARE(field->count(), 10);
}

// The open list shows eight of the ten digits and scrolls to the others;
// a digit is picked from it with the keyboard.
void WindowTest::digitFieldList()
{
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);
    QComboBox* field = window.ComboBox5;
    field->showPopup();
    QAbstractItemView* list = field->view();
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), WaitBound);
    QCOMPARE(list->viewport()->height() / list->sizeHintForRow(0), 8);
    QVERIFY(list->verticalScrollBar()->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(field->currentText(), QStringLiteral("2"));
    QCOMPARE(window.Text(ComboBox(5)), "2");
}

void WindowTest::keyPressesFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

// The focused "Prüfung 1" is pressed from the keyboard: row 1 is checked.
void WindowTest::keyPressesFocusedButton()
{
    QFETCH(int, key);
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);
    QCOMPARE(QApplication::focusWidget(), window.Button1);
    QTest::keyClick(window.Button1, Qt::Key(key));
    QVERIFY(!window.ComboBox1->isEnabled());
    QVERIFY(window.Button2->isEnabled());
}

// ---------------------------------------------------------- whole games

void WindowTest::wholeGame_data()
{
    QTest::addColumn<bool>("hard");
    QTest::addColumn<QStringList>("guesses");  // rows 1, 2, ...
    QTest::addColumn<QStringList>("marks");    // per row: E elsewhere, A absent, X exact
    QTest::addColumn<bool>("won");

    // The secret is 8699.
    QTest::newRow("easy, won at row 3") << false << QStringList{"9869", "1690", "8699"}
                                        << QStringList{"EEEX", "AXXA", "XXXX"} << true;
    QTest::newRow("easy, lost after five rows") << false << QStringList{"1234", "9869", "1690", "6986", "8888"}
                                                << QStringList{"AAAA", "EEEX", "AXXA", "EEEE", "XEEE"} << false;
    QTest::newRow("hard, lost after row 3")
        << true << QStringList{"0000", "6986", "1690"} << QStringList{"AAAA", "EEEE", "AXXA"} << false;
    QTest::newRow("hard, won at row 1") << true << QStringList{"8699"} << QStringList{"XXXX"} << true;
}

// A game played with clicks and typed digits; after each row the marks on
// screen are the mark pictures, pixel for pixel; the result picture covers
// the whole window until its timer ends it. The test window_tests_scale2
// plays it at QT_SCALE_FACTOR=2, where every picture on screen is its
// drawing with twice the pixels.
void WindowTest::wholeGame()
{
    QFETCH(bool, hard);
    QFETCH(QStringList, guesses);
    QFETCH(QStringList, marks);
    QFETCH(bool, won);
    std::chrono::nanoseconds elapsed{0};  // the stopwatch's clock, moved before each tick
    TfmZahl window(
        appDataFolder(), [] { return FixedSecond; }, [&elapsed] { return elapsed; });
    ShowAndActivate(window);
    const qreal ratio = window.devicePixelRatioF();
    QCOMPARE(ratio,
             qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0);
    CompareRowMarks(window, 1, QStringLiteral("????"));
    if (hard) {
        QTest::mouseClick(window.Button9, Qt::LeftButton);
        QCOMPARE(window.Button9->text(), QStringLiteral("Leicht"));
    }

    const int last = static_cast<int>(guesses.size());
    for (int k = 1; k <= last; ++k) {
        TypeGuess(window, k, guesses[k - 1]);
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(static_cast<QPushButton*>(window.widget(Row(k).checkButton)), Qt::LeftButton);
        if (k < last) {
            CompareRowMarks(window, k, marks[k - 1]);
            QVERIFY(window.Timer2->isActive());
            // A new reading each 10 ms, but no faster than the screen shows pictures.
            QVERIFY(window.Timer2->interval() >= 10);
            QVERIFY(window.Timer2->interval() * window.screen()->refreshRate() >= 1000);
            elapsed += std::chrono::milliseconds(10);
            window.Timer2Timer();
            QVERIFY(!window.widget(Row(k).checkButton)->isEnabled());
            QVERIFY(window.widget(Row(k + 1).checkButton)->isEnabled());
        }
    }

    // The result picture covers everything; only its top-left 616 x 487 pixels show.
    QVERIFY(window.Timer1->isActive());
    QVERIFY(!window.Timer2->isActive());
    const QImage result = AssetImage(won ? QStringLiteral("win.jpg") : QStringLiteral("loss.jpg"), ratio);
    const QString covered =
        PictureDifference(window.grab().toImage(), result.copy(QRect(QPoint(0, 0), QSize(616, 487) * ratio)));
    QVERIFY2(covered.isEmpty(), qPrintable(covered));

    window.Timer1Timer();
    QVERIFY(!window.Timer1->isActive());
    for (int k = 1; k <= last; ++k) {
        CompareRowMarks(window, k, marks[k - 1]);
        // A locked field still shows its digit.
        QCOMPARE(static_cast<QComboBox*>(window.widget(Row(k).fields[0]))->currentText(), guesses[k - 1].left(1));
        QVERIFY(!window.widget(Row(k).fields[0])->isEnabled());
    }
    QVERIFY(window.StaticText1->isVisible());
    QCOMPARE(window.StaticText1->text(), FixedSecret);
    QCOMPARE(window.StaticText2->text(), QStringLiteral("0,%1 s").arg(last - 1, 2, 10, QChar(u'0')));
    QVERIFY(window.Button7->isEnabled());
    QVERIFY(!window.Button9->isEnabled());
    for (int k = 1; k <= RowCount; ++k) {
        QVERIFY(!window.widget(Row(k).checkButton)->isEnabled());
    }
    if (hard) {
        const QString cover = PictureDifference(Seen(window.grab().toImage(), window, window.Image28),
                                                AssetImage(QStringLiteral("cover.bmp"), ratio));
        QVERIFY2(cover.isEmpty(), qPrintable(cover));
    }
    const Statistics& stats = window.game().Stats();
    QCOMPARE(stats.GamesPlayed, 1);
    QCOMPARE(hard ? (won ? stats.HardWins : stats.HardLosses) : (won ? stats.EasyWins : stats.EasyLosses), 1);

    // "Neustart": a fresh board.
    QTest::mouseClick(window.Button7, Qt::LeftButton);
    CompareRowMarks(window, 1, QStringLiteral("????"));
    QCOMPARE(window.ComboBox1->currentText(), QStringLiteral("0"));
    QVERIFY(window.ComboBox1->isEnabled());
    QVERIFY(!window.StaticText1->isVisible());
    QCOMPARE(window.StaticText2->text(), QStringLiteral("0,00 s"));
}

// The stopwatch's display as it is on the screen after each new reading,
// against a framed label of the same design: the same pixels, frame
// included, though only where the old or the new reading has ink is painted
// again, with glyphs laid out once. The readings come as a running
// stopwatch shows them, every one or every few hundredths (kerned pairs
// such as "14" and "74" among them, and texts that grow by a digit), then
// jump; a text of other characters and another font are shown as a label
// shows them. A screen reader reads the reading as its value.
void WindowTest::stopwatchDisplay()
{
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);
    QLabel label(&window);
    MakeDisplayLikeLabel(label, *window.StaticText2);
    const auto compareShown = [&window, &label](const QString& text) {
        window.StaticText2->setText(text);
        label.setText(text);
        const QRect place = window.StaticText2->geometry();
        const QImage shown = window.screen()
                                 ->grabWindow(window.winId(), place.x(), place.y(), place.width(), place.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        return shown == label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };

    struct Run {
        int from, to, step;  // hundredths
    };
    for (const Run run : {Run{0, 120, 1}, Run{1390, 1520, 2}, Run{7390, 7520, 3}, Run{9985, 10015, 1}}) {
        for (int hundredths = run.from; hundredths <= run.to; hundredths += run.step) {
            const std::string reading =
                Texts::StopwatchReading(hundredths / 100, hundredths / 10 % 10, hundredths % 10);
            window.SetText(StaticText(2), reading);
            QVERIFY2(compareShown(QString::fromStdString(reading)), reading.c_str());
        }
    }
    for (const char* reading : {"125,04 s", "0,00 s"}) {
        window.SetText(StaticText(2), reading);
        QVERIFY2(compareShown(QString::fromLatin1(reading)), reading);
    }

    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(window.StaticText2);
    QVERIFY(display);
    QCOMPARE(display->role(), QAccessible::StatusBar);
    QCOMPARE(display->text(QAccessible::Value), QStringLiteral("0,00 s"));

    QVERIFY(compareShown(QStringLiteral("12:34 Uhr")));
    QVERIFY(compareShown(QStringLiteral("3,14 s")));
    ApplyDesignFont(*window.StaticText2, FontRole::Button);
    ApplyDesignFont(label, FontRole::Button);
    QVERIFY(compareShown(QStringLiteral("7,41 s")));
    QVERIFY(compareShown(QStringLiteral("17,42 s")));
}

// While the screen is still taking the frame before, a new reading is kept
// (a screen reader reads it at once) and painted with the next reading, or
// after CatchUpMs when none comes, as when the stopwatch stops.
void WindowTest::stopwatchDisplayWaitsForScreen()
{
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);
    StopwatchDisplay& display = *window.StaticText2;
    bool behind = false;
    display.setScreenBehind([&behind] { return behind; });
    QLabel label(&window);
    MakeDisplayLikeLabel(label, display);
    const auto shows = [&](const char* reading) {
        label.setText(QString::fromLatin1(reading));
        const QRect place = display.geometry();
        const QImage shown = window.screen()
                                 ->grabWindow(window.winId(), place.x(), place.y(), place.width(), place.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        return shown == label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };

    display.setText(QStringLiteral("1,00 s"));
    QVERIFY(shows("1,00 s"));
    behind = true;
    display.setText(QStringLiteral("1,01 s"));
    QCOMPARE(display.text(), QStringLiteral("1,01 s"));
    QVERIFY(shows("1,00 s"));
    display.setText(QStringLiteral("1,08 s"));
    QVERIFY(shows("1,00 s"));
    behind = false;
    display.setText(QStringLiteral("1,12 s"));  // where "1,00 s", "1,01 s" and "1,08 s" had ink
    QVERIFY(shows("1,12 s"));

    behind = true;
    display.setText(QStringLiteral("1,13 s"));  // the last reading: no other comes
    QVERIFY(shows("1,12 s"));
    QTRY_VERIFY_WITH_TIMEOUT(shows("1,13 s"), WaitBound);
}

// The running stopwatch as the screen shows it, here and on a real X
// server (e2e_window): Timer2 ticks at the screen's frame time, and each
// tick shows the reading of the clock, whatever the ticks have been. The
// test moves the stopwatch's clock and waits for the exact reading on the
// screen, painted as the display paints it. The legend hides the display
// while the clock goes on; once it ends, the display shows the clock again.
// The winning row stops the stopwatch at its last reading.
void WindowTest::runningStopwatch()
{
    using namespace std::chrono_literals;
    std::chrono::nanoseconds now{0};  // the stopwatch's clock
    TfmZahl window(
        appDataFolder(), [] { return FixedSecond; }, [&now] { return now; });
    ShowAndActivate(window);
    QVERIFY(QTest::qWaitForWindowExposed(&window, WaitBound));
    StopwatchDisplay& display = *window.StaticText2;
    // Whether the display shows `reading`, and the screen what it paints.
    const auto onScreen = [&window, &display](const QString& reading) {
        if (display.text() != reading) {
            return false;
        }
        const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
        const qreal ratio = screen.devicePixelRatio();
        const QRect place = display.geometry();
        const QImage seen =
            screen.copy(QRect(place.topLeft() * ratio, place.size() * ratio)).convertToFormat(QImage::Format_RGB32);
        return seen == display.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };

    TypeGuess(window, 1, QStringLiteral("1234"));
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    QVERIFY(window.Timer2->isActive());
    QCOMPARE(window.Timer2->interval(), StopwatchPace::Interval(10ms, window.screen()->refreshRate()));
    for (const auto& [at, reading] : {std::pair{1234ms, "1,23 s"}, {61010ms, "61,01 s"}, {61020ms, "61,02 s"}}) {
        now = at;
        QTRY_VERIFY2_WITH_TIMEOUT(onScreen(QString::fromLatin1(reading)), reading, WaitBound);
    }

    QTest::mouseClick(window.Button8, Qt::LeftButton);
    QVERIFY(display.isHidden());
    now = 70000ms;
    window.Timer1Timer();  // the legend's three seconds are over
    QVERIFY(display.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(onScreen(QStringLiteral("70,00 s")), WaitBound);

    TypeGuess(window, 2, FixedSecret);
    now = 75000ms;
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    QVERIFY(!window.Timer2->isActive());
    window.Timer1Timer();
    now = 80000ms;
    QTRY_VERIFY_WITH_TIMEOUT(onScreen(QStringLiteral("75,00 s")), WaitBound);
}

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
