// SPDX-License-Identifier: GPL-3.0-or-later
// The window for players who do not use a mouse or do not see the board:
// what assistive technology reads and is told (names, values, the hidden
// secret, the pictures over the board, the stopwatch's events), the keys
// that press the buttons, no stray keys while a picture covers the board,
// and the designed colours under a dark desktop palette.
#include "tests/support/WindowDriving.h"
#include "ui/Accessibility.h"
#include "ui/StopwatchDisplay.h"
#include "ui/TfmZahl.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace quirindo;

namespace {

constexpr std::int64_t FixedSecond = 1000000000;  // draws the secret 8699
const QString TheSecret = QStringLiteral("8699");

const QString Elsewhere = QStringLiteral("Zahl vorhanden, aber an falscher Stelle");
const QString Exact = QStringLiteral("Zahl gefunden");
const QString Absent = QStringLiteral("Zahl nicht vorhanden");
const QString Unchecked = QStringLiteral("noch nicht geprüft");

// One accessibility event as a screen reader would get it: its source with
// the source's texts at that moment (a screen reader reads them when the
// program has finished the handler at hand), and the value a value change
// carries itself.
struct Told {
    QAccessible::Event type;
    QObject* source;
    QString name;
    QString description;
    QString value;
    QString carried;  // ValueChanged: the new value
};

std::vector<Told>* recording = nullptr;

void Record(QAccessibleEvent* event)
{
    if (!recording || event->type() == QAccessible::ObjectDestroyed) {
        return;
    }
    QAccessibleInterface* source = event->accessibleInterface();
    recording->push_back({event->type(), event->object(), source ? source->text(QAccessible::Name) : QString(),
                          source ? source->text(QAccessible::Description) : QString(),
                          source ? source->text(QAccessible::Value) : QString(),
                          event->type() == QAccessible::ValueChanged
                              ? static_cast<QAccessibleValueChangeEvent*>(event)->value().toString()
                              : QString()});
}

// Records every accessibility event while it lives.
class Recorder {
public:
    Recorder() { recording = &events; }
    ~Recorder() { recording = nullptr; }
    std::vector<Told> events;

    std::vector<Told> focusEvents() const
    {
        std::vector<Told> found;
        for (const Told& told : events) {
            if (told.type == QAccessible::Focus) {
                found.push_back(told);
            }
        }
        return found;
    }
};

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// Every text that assistive technology can read anywhere in the window, one
// line per object: "<object name>: <name> | <description> | <value> | <text>".
QStringList ReadableTexts(QAccessibleInterface* node)
{
    QStringList texts;
    QString line = (node->object() ? node->object()->objectName() : QString()) + QStringLiteral(": ");
    for (QAccessible::Text kind :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
        line += node->text(kind) + QStringLiteral(" | ");
    }
    if (QAccessibleTextInterface* text = node->textInterface()) {
        line += text->text(0, text->characterCount());
    }
    texts << line;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i)) {
            texts << ReadableTexts(child);
        }
    }
    return texts;
}

QStringList LinesWithSecret(TfmZahl& window) { return ReadableTexts(Accessible(&window)).filter(TheSecret); }

QComboBox* Field(TfmZahl& window, int k, int position)
{
    return static_cast<QComboBox*>(window.widget(Row(k).fields[position - 1]));
}

// What the field after a checked row tells: "Zeile 1: " and the row's marks'
// names from left to right.
QString Result(int k, const QStringList& marks)
{
    return QStringLiteral("Zeile %1: ").arg(k) + marks.join(QStringLiteral(", "));
}

// The digit fields that carry a description, by object name.
QStringList DescribedFields(TfmZahl& window)
{
    QStringList described;
    for (int k = 1; k <= RowCount; ++k) {
        for (int position = 1; position <= PositionCount; ++position) {
            QComboBox* field = Field(window, k, position);
            if (!Accessible(field)->text(QAccessible::Description).isEmpty()) {
                described << field->objectName();
            }
        }
    }
    return described;
}

// A guess typed into row k from the keyboard alone: each field entered as
// Tab would (its text selected), the digit typed over it. The last field
// keeps the focus.
void TypeGuessByTab(TfmZahl& window, int k, const QString& guess)
{
    for (int position = 1; position <= PositionCount; ++position) {
        QComboBox* field = Field(window, k, position);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, guess.mid(position - 1, 1));
        QCOMPARE(field->currentText(), guess.mid(position - 1, 1));
    }
}

// Row k checked with Return in its last field.
void CheckByKeyboard(TfmZahl& window, int k, const QString& guess)
{
    TypeGuessByTab(window, k, guess);
    QTest::keyClick(Field(window, k, PositionCount), Qt::Key_Return);
}

void Press(QWidget* target, QKeyCombination key) { QTest::keyClick(target, key.key(), key.keyboardModifiers()); }

// WCAG contrast ratio of two colours, 1 to 21.
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int PixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += QColor(image.pixel(x, y)) == colour ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

class AccessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void names_data();
    void names();
    void rolesFromDesign();
    void digitFieldIsLeaf();
    void everyControlNamed();
    void marksAfterCheck();
    void rowResultTold_data();
    void rowResultTold();
    void rowResultGoes_data();
    void rowResultGoes();
    void secretHiddenUntilShown();
    void pictureAnnounced_data();
    void pictureAnnounced();
    void stopwatchReadOnRequest();
    void announcements_data();
    void announcements();

    void keys_data();
    void keys();
    void returnInField_data();
    void returnInField();

    void noStrayKeys_data();
    void noStrayKeys();

    void designedColoursUnderDarkPalette();

private:
    QStringList logMessages() const;
    QTemporaryDir appData_;
};

void AccessTest::initTestCase()
{
    QVERIFY(appData_.isValid());
    qputenv("XDG_DATA_HOME", appData_.path().toUtf8());
    // What a screen reader's bridge would get: Qt's own tests switch the
    // platform's accessibility on the same way.
    QAccessible::installUpdateHandler(Record);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void AccessTest::init()
{
    QDir folder(appData_.path() + QStringLiteral("/Marlwick"));
    QVERIFY(folder.removeRecursively());
    QVERIFY(folder.mkpath(QStringLiteral(".")));
}

// The log's messages, without their date and time.
QStringList AccessTest::logMessages() const
{
    QFile log(appData_.path() + QStringLiteral("/Marlwick/Kolvane.log"));
    QStringList messages;
    if (log.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : log.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (!text.isEmpty()) {
                messages << text.mid(text.indexOf(QStringLiteral(" wurde")) + 1);
            }
        }
    }
    return messages;
}

// ------------------------------------------------------- screen readers

void AccessTest::names_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("description");

    QTest::newRow("first digit field") << "ComboBox1" << int(QAccessible::ComboBox) << "Zeile 1, Stelle 1"
                                       << "0"
                                       << "";
    QTest::newRow("a digit field of row 3") << "ComboBox10" << int(QAccessible::ComboBox) << "Zeile 3, Stelle 2"
                                            << "0"
                                            << "";
    QTest::newRow("last digit field") << "ComboBox20" << int(QAccessible::ComboBox) << "Zeile 5, Stelle 4"
                                      << "0"
                                      << "";
    QTest::newRow("a mark") << "Image7" << int(QAccessible::Graphic) << Unchecked << ""
                            << "Zeile 2, Stelle 3";
    QTest::newRow("check button keeps its caption") << "Button1" << int(QAccessible::Button) << "Prüfung 1"
                                                    << ""
                                                    << "";
    QTest::newRow("level button") << "Button9" << int(QAccessible::Button) << "Schwer"
                                  << ""
                                  << "Schaltet auf Level Schwer um";
    QTest::newRow("help button") << "Button8" << int(QAccessible::Button) << "Hilfe"
                                 << ""
                                 << "Zeigt die Legende";
    QTest::newRow("end button") << "Button6" << int(QAccessible::Button) << "ENDE"
                                << ""
                                << "Beendet das Programm";
    QTest::newRow("heading") << "Label6" << int(QAccessible::Heading) << "Quirindo"
                             << ""
                             << "";
    QTest::newRow("stopwatch") << "StaticText2" << int(QAccessible::StatusBar) << "Stoppuhr"
                               << "0,00 s"
                               << "";
    QTest::newRow("hidden secret") << "StaticText1" << int(QAccessible::StaticText) << "Gesuchte Zahl"
                                   << ""
                                   << "";
}

void AccessTest::names()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, description);
    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);
    QAccessibleInterface* accessible = Accessible(window.findChild<QWidget*>(control));
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Value), value);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

// The window is a frame named by its caption, where a screen reader finds
// the title and the status bar; each control's role is the one its design
// gives it, and the window's interfaces are made by the design whenever
// assistive technology first asks, during the window's build too.
void AccessTest::rolesFromDesign()
{
    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);
    QAccessibleInterface* frame = Accessible(&window);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), WindowCaption());
    for (const ControlDesign& design : WindowDesign) {
        if (design.id.kind == ControlKind::Timer) {
            QCOMPARE(design.role, QAccessible::NoRole);
            continue;
        }
        QAccessibleInterface* control = Accessible(window.widget(design.id));
        QVERIFY2(control, Name(design.id).c_str());
        QVERIFY2(control->role() == design.role, Name(design.id).c_str());
        QVERIFY2(frame->indexOfChild(control) >= 0 || design.parentPanel != 0, Name(design.id).c_str());
    }
}

// A digit field is one object for a screen reader: no parts, its digit as
// value and as text (where a review of the screen reads it), and its edit
// part, which holds the keyboard, tells nothing (no state, no text).
void AccessTest::digitFieldIsLeaf()
{
    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);
    TypeGuessByTab(window, 1, QStringLiteral("9869"));
    QAccessibleInterface* field = Accessible(window.ComboBox2);
    QCOMPARE(field->childCount(), 0);
    QCOMPARE(field->text(QAccessible::Value), QStringLiteral("8"));
    QVERIFY(field->textInterface());
    QCOMPARE(field->textInterface()->text(0, field->textInterface()->characterCount()), QStringLiteral("8"));
    QCOMPARE(field->textInterface()->characterRect(0), field->rect());
    QVERIFY(field->state().editable);

    QAccessibleInterface* part = Accessible(window.ComboBox4->lineEdit());
    QVERIFY(part);
    QVERIFY(part->state().invisible);
    QVERIFY(part->state().disabled);
    QVERIFY(!part->textInterface());
    QCOMPARE(part->text(QAccessible::Name), QString());
}

// Every control a player can meet on the board has a name.
void AccessTest::everyControlNamed()
{
    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);
    QTest::mouseClick(window.Button9, Qt::LeftButton);  // the cover too
    for (const ControlDesign& design : WindowDesign) {
        const ControlKind kind = design.id.kind;
        if (kind == ControlKind::Timer || kind == ControlKind::Panel || !window.widget(design.id)->isVisible()) {
            continue;
        }
        QVERIFY2(!Accessible(window.widget(design.id))->text(QAccessible::Name).isEmpty(), Name(design.id).c_str());
    }
}

// After a check each mark of the row is named by its meaning, and a name
// change is sent for it; the fields hold the guess as their values.
void AccessTest::marksAfterCheck()
{
    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);
    Recorder recorder;
    CheckByKeyboard(window, 1, QStringLiteral("9869"));

    const QStringList expected{Elsewhere, Elsewhere, Elsewhere, Exact};
    for (int position = 1; position <= PositionCount; ++position) {
        QObject* mark = window.widget(Row(1).marks[position - 1]);
        QCOMPARE(Accessible(mark)->text(QAccessible::Name), expected[position - 1]);
        QCOMPARE(Accessible(Field(window, 1, position))->text(QAccessible::Value),
                 QString(QStringLiteral("9869")[position - 1]));
        const auto told = std::find_if(recorder.events.rbegin(), recorder.events.rend(), [mark](const Told& t) {
            return t.source == mark && t.type == QAccessible::NameChanged;
        });
        QVERIFY(told != recorder.events.rend());
        QCOMPARE(told->name, expected[position - 1]);
    }
    QCOMPARE(Accessible(window.Image5)->text(QAccessible::Name), Unchecked);

    // A restart names every mark "not yet checked" again.
    window.SetEnabled(Button(7), true);
    QTest::mouseClick(window.Button7, Qt::LeftButton);
    QCOMPARE(Accessible(window.Image4)->text(QAccessible::Name), Unchecked);
}

void AccessTest::rowResultTold_data()
{
    QTest::addColumn<bool>("hard");
    QTest::addColumn<QStringList>("guesses");  // one a row, none of them wins
    QTest::newRow("easy: five rows") << false << QStringList{"9869", "1234", "6980", "8000", "1234"};
    QTest::newRow("hard: three rows") << true << QStringList{"9869", "6980", "8000"};
}

// After a check that lets the game go on, the keyboard goes to the first
// field of the next row, and a screen reader told of it hears the checked
// row's result with it: the marks' names as on the board, from left to
// right. Only that field tells it, and nothing of the secret. After the last
// row the picture over the board takes the keyboard and no field tells a
// result.
void AccessTest::rowResultTold()
{
    QFETCH(bool, hard);
    QFETCH(QStringList, guesses);
    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);
    if (hard) {
        QTest::mouseClick(window.Button9, Qt::LeftButton);
    }
    for (int k = 1; k <= guesses.size(); ++k) {
        Recorder recorder;
        CheckByKeyboard(window, k, guesses[k - 1]);
        const auto focus = recorder.focusEvents();
        QVERIFY(!focus.empty());
        if (k == guesses.size()) {
            QCOMPARE(focus.back().source, window.Image26);
            QCOMPARE(DescribedFields(window), QStringList());
            break;
        }
        QStringList marks;
        for (ControlId mark : Row(k).marks) {
            marks << Accessible(window.widget(mark))->text(QAccessible::Name);
        }
        QComboBox* next = Field(window, k + 1, 1);
        QCOMPARE(focus.back().source, next);
        QCOMPARE(focus.back().name, QStringLiteral("Zeile %1, Stelle 1").arg(k + 1));
        QCOMPARE(focus.back().description, Result(k, marks));
        QVERIFY(!focus.back().description.contains(TheSecret));
        QCOMPARE(DescribedFields(window), QStringList{next->objectName()});
        if (k == 1) {
            QCOMPARE(marks, (QStringList{Elsewhere, Elsewhere, Elsewhere, Exact}));
        }
    }
}

void AccessTest::rowResultGoes_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Tab to the next field") << "tab" << false;
    QTest::newRow("a click into another field") << "click" << false;
    QTest::newRow("the legend takes the keyboard") << "help" << false;
    QTest::newRow("a restart") << "restart" << false;
    QTest::newRow("the field's list opened") << "list" << true;
}

// The result is told once: it goes when the keyboard leaves its field, and
// with a restart, which takes the keyboard to "Prüfung 1" (here forced while the result stands; in play "Neustart"
// is locked until the game ends). Opening the field's list keeps it.
void AccessTest::rowResultGoes()
{
    QFETCH(QString, then);
    QFETCH(bool, kept);
    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);
    QTest::mouseClick(window.Button1, Qt::LeftButton);  // "0000"
    QComboBox* told = window.ComboBox5;
    QCOMPARE(QApplication::focusWidget(), told);
    QCOMPARE(Accessible(told)->text(QAccessible::Description), Result(1, {Absent, Absent, Absent, Absent}));

    if (then == QLatin1String("tab")) {
        QTest::keyClick(told, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.ComboBox6);
    } else if (then == QLatin1String("click")) {
        QTest::mouseClick(window.ComboBox7->lineEdit(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), window.ComboBox7);
    } else if (then == QLatin1String("help")) {
        QTest::keyClick(told, Qt::Key_F1);
        QTRY_VERIFY(window.Image27->isVisible());  // a button's key presses it as a click, a moment later
        window.Timer1Timer();
        QCOMPARE(QApplication::focusWidget(), told);  // back, the result not told again
    } else if (then == QLatin1String("restart")) {
        window.SetEnabled(Button(7), true);
        QTest::keyClick(told, Qt::Key_F2);
        QTRY_VERIFY(window.Button9->isEnabled());
        QCOMPARE(QApplication::focusWidget(), window.Button1);  // a new game begins where the first did
    } else {
        told->showPopup();
        QTRY_VERIFY(told->view()->isVisible());
        told->hidePopup();
        QTRY_VERIFY(!told->view()->isVisible());
        QCOMPARE(QApplication::focusWidget(), told);
    }
    QCOMPARE(DescribedFields(window), kept ? QStringList{told->objectName()} : QStringList());
}

// Nothing readable holds the secret until it shows on the board: not the
// hidden labels, not the hidden secret display, not an event.
void AccessTest::secretHiddenUntilShown()
{
    Recorder recorder;
    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);
    QCOMPARE(window.displayText(StaticText(1)), TheSecret);  // drawn
    QCOMPARE(LinesWithSecret(window), QStringList());
    for (int n = 2; n <= 5; ++n) {
        QCOMPARE(Accessible(window.widget(Label(n)))->text(QAccessible::Name), QString());
    }

    CheckByKeyboard(window, 1, QStringLiteral("1234"));
    QCOMPARE(LinesWithSecret(window), QStringList());
    CheckByKeyboard(window, 2, TheSecret);  // won: "Richtig" covers the board
    QVERIFY(window.Image25->isVisible());
    QCOMPARE(LinesWithSecret(window), QStringList());
    // What was announced, and what the events carried. (Within one handler
    // the secret display may be shown and hidden again; nothing can read it
    // over AT-SPI meanwhile, as requests are served between handlers.)
    for (const Told& told : recorder.events) {
        QVERIFY2(!told.carried.contains(TheSecret), qPrintable(told.carried));
        if (told.type == QAccessible::Focus) {
            QVERIFY2(!(told.name + told.description + told.value).contains(TheSecret), qPrintable(told.name));
        }
    }

    window.Timer1Timer();
    QVERIFY(window.StaticText1->isVisible());
    QCOMPARE(Accessible(window.StaticText1)->text(QAccessible::Value), TheSecret);

    // Help after the game: the board returns with the secret hidden, and
    // with it every text that held it.
    QTest::mouseClick(window.Button8, Qt::LeftButton);
    window.Timer1Timer();
    QVERIFY(!window.StaticText1->isVisible());
    QCOMPARE(LinesWithSecret(window), QStringList());
}

void AccessTest::pictureAnnounced_data()
{
    QTest::addColumn<QString>("ending");  // "win", "loss", "help"
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("descriptionAfter");

    QTest::newRow("win") << "win"
                         << "Image25"
                         << "Richtig"
                         << "Button7"
                         << "Gesuchte Zahl: 8699";
    QTest::newRow("loss") << "loss"
                          << "Image26"
                          << "Falsch !!"
                          << "Button7"
                          << "Gesuchte Zahl: 8699";
    QTest::newRow("legend") << "help"
                            << "Image27"
                            << "Kleine Legende"
                            << "Button8"
                            << "Zeigt die Legende";
}

// When a picture covers the board, the keyboard focus moves to it, and a
// screen reader reads its text; when the board returns, the focus goes
// where the player goes on, and after a game that tells the secret too.
void AccessTest::pictureAnnounced()
{
    QFETCH(QString, ending);
    QFETCH(QString, picture);
    QFETCH(QString, name);
    QFETCH(QString, focusAfter);
    QFETCH(QString, descriptionAfter);
    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);
    Recorder recorder;

    if (ending == QLatin1String("help")) {
        QTest::mouseClick(window.Button8, Qt::LeftButton);
    } else if (ending == QLatin1String("win")) {
        CheckByKeyboard(window, 1, TheSecret);
    } else {
        QTest::mouseClick(window.Button9, Qt::LeftButton);  // hard: three rows
        for (int k = 1; k <= 3; ++k) {
            CheckByKeyboard(window, k, QStringLiteral("1234"));
        }
    }
    auto focus = recorder.focusEvents();
    QVERIFY(!focus.empty());
    QCOMPARE(focus.back().source->objectName(), picture);
    QCOMPARE(focus.back().name, name);
    if (ending == QLatin1String("help")) {
        const QStringList lines = focus.back().description.split(u'\n');
        QCOMPARE(lines.size(), 4);
        for (const char* text : {"= Neues Spiel beginnt", "= Zahl vorhanden aber an falscher Stelle",
                                 "= Zahl nicht vorhanden", "= Zahl gefunden"}) {
            QVERIFY2(focus.back().description.contains(QString::fromUtf8(text)), text);
        }
    }

    recorder.events.clear();
    window.Timer1Timer();
    focus = recorder.focusEvents();
    QCOMPARE(focus.size(), std::size_t{1});  // straight to its place, no stop on the way
    QCOMPARE(focus.back().source->objectName(), focusAfter);
    QCOMPARE(focus.back().description, descriptionAfter);
}

// The stopwatch is a status bar "Stoppuhr" whose one item is its reading:
// read when asked, as a screen reader's status bar command reads it, and
// never told while it runs or when it stops.
void AccessTest::stopwatchReadOnRequest()
{
    std::chrono::nanoseconds elapsed{0};
    TfmZahl window([] { return FixedSecond; }, [&elapsed] { return elapsed; });
    testing::ShowAndActivate(window);
    QAccessibleInterface* stopwatch = Accessible(window.StaticText2);
    QCOMPARE(stopwatch->role(), QAccessible::StatusBar);
    QCOMPARE(stopwatch->childCount(), 1);
    QAccessibleInterface* reading = stopwatch->child(0);
    QVERIFY(reading);
    QCOMPARE(reading->parent()->object(), window.StaticText2);
    QCOMPARE(stopwatch->indexOfChild(reading), 0);
    QCOMPARE(reading->text(QAccessible::Name), QStringLiteral("0,00 s"));
    QVERIFY(!reading->state().invisible);
    QCOMPARE(reading->rect(), stopwatch->rect());

    Recorder recorder;
    CheckByKeyboard(window, 1, QStringLiteral("1234"));
    QVERIFY(window.Timer2->isActive());
    QStringList shown;
    for (int tick = 1; tick <= 300; ++tick) {
        elapsed += std::chrono::milliseconds(10);
        window.Timer2Timer();
        shown << window.StaticText2->text();
    }
    QCOMPARE(shown.removeDuplicates(), 0);  // a new reading at every tick
    QCOMPARE(reading->text(QAccessible::Name), QStringLiteral("3,00 s"));
    QCOMPARE(reading->textInterface()->text(0, reading->textInterface()->characterCount()), QStringLiteral("3,00 s"));
    QCOMPARE(stopwatch->text(QAccessible::Value), QStringLiteral("3,00 s"));

    elapsed += std::chrono::milliseconds(1234);
    CheckByKeyboard(window, 2, TheSecret);  // a win stops it
    QVERIFY(!window.Timer2->isActive());
    // Hidden under the picture, it reads nothing; back on the board, where
    // it stopped.
    QVERIFY(window.Image25->isVisible());
    QCOMPARE(reading->text(QAccessible::Name), QString());
    QVERIFY(reading->state().invisible);
    window.Timer1Timer();
    QCOMPARE(reading->text(QAccessible::Name), QStringLiteral("4,23 s"));
    QVERIFY(!reading->state().invisible);
    // Shown and hidden with the board, never told of a reading.
    for (const Told& told : recorder.events) {
        const bool shownOrHidden = told.type == QAccessible::ObjectShow || told.type == QAccessible::ObjectHide;
        QVERIFY2(told.source != window.StaticText2 || shownOrHidden, qPrintable(QString::number(told.type)));
        QVERIFY2(!told.name.endsWith(QStringLiteral(" s")) && !told.carried.endsWith(QStringLiteral(" s")),
                 qPrintable(told.name));
    }
}

void AccessTest::announcements_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("notification");  // told whatever has the keyboard; empty: none
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("descriptionAfter");  // of the control with the keyboard, as it arrives

    QTest::newRow("Neustart after a game") << "restart after game"
                                           << ""
                                           << "Button1"
                                           << "Neues Spiel, Level Leicht";
    QTest::newRow("F2 on Prüfung 1") << "F2 on Button1"
                                     << "Neues Spiel, Level Leicht"
                                     << "Button1"
                                     << "";
    QTest::newRow("to the hard level") << "level"
                                       << "Level Schwer"
                                       << "Button9"
                                       << "";
    QTest::newRow("back to the easy level") << "level twice"
                                            << "Level Leicht"
                                            << "Button9"
                                            << "";
    QTest::newRow("Neustart on the hard level") << "hard restart"
                                                << ""
                                                << "Button1"
                                                << "Neues Spiel, Level Schwer";
}

// What a screen reader is told by the window itself: a new game with its
// level, a level switch in the log's words. Where the keyboard moves, it is
// told with the control it arrives at; otherwise as a notification of the
// window. The words go when the keyboard leaves.
void AccessTest::announcements()
{
    QFETCH(QString, action);
    QFETCH(QString, notification);
    QFETCH(QString, focusAfter);
    QFETCH(QString, descriptionAfter);
    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);

    if (action == QLatin1String("hard restart")) {
        QTest::mouseClick(window.Button9, Qt::LeftButton);
    }
    if (action.endsWith(QLatin1String("restart")) || action == QLatin1String("restart after game")) {
        CheckByKeyboard(window, 1, TheSecret);
        window.Timer1Timer();
        QCOMPARE(QApplication::focusWidget(), window.Button7);
    }
    if (action == QLatin1String("level twice")) {
        window.Button9->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window.Button9, Qt::Key_Space);
    }

    if (action == QLatin1String("F2 on Button1")) {
        window.SetEnabled(Button(7), true);  // as after a restart, before row 1's check
        window.Button1->setFocus(Qt::TabFocusReason);
    } else if (action.startsWith(QLatin1String("level"))) {
        window.Button9->setFocus(Qt::TabFocusReason);
    }

    Recorder recorder;
    if (action == QLatin1String("F2 on Button1")) {
        QTest::keyClick(window.Button1, Qt::Key_F2);  // presses "Neustart" a moment later
        QTRY_VERIFY(std::any_of(recorder.events.begin(), recorder.events.end(),
                                [](const Told& told) { return told.type == QAccessible::ObjectShow && !told.source; }));
    } else if (action.startsWith(QLatin1String("level"))) {
        QTest::keyClick(window.Button9, Qt::Key_Space);
    } else {
        QTest::keyClick(window.Button7, Qt::Key_Space);
    }

    std::vector<Told> shown;
    for (const Told& told : recorder.events) {
        if (told.type == QAccessible::ObjectShow && !told.source) {
            shown.push_back(told);
        }
    }
    if (notification.isEmpty()) {
        QCOMPARE(shown.size(), std::size_t{0});
    } else {
        QCOMPARE(shown.size(), std::size_t{1});
        QCOMPARE(shown.front().name, notification);
        QAccessibleInterface* frame = Accessible(&window);
        QAccessibleInterface* told = frame->child(frame->childCount() - 1);
        QCOMPARE(told->role(), QAccessible::Notification);
        QCOMPARE(told->text(QAccessible::Name), notification);
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    const auto focus = recorder.focusEvents();
    if (!descriptionAfter.isEmpty()) {
        QVERIFY(!focus.empty());
        QCOMPARE(focus.back().source->objectName(), focusAfter);
        QCOMPARE(focus.back().description, descriptionAfter);
        // Told once: gone when the keyboard leaves.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(Accessible(window.findChild<QWidget*>(focusAfter))->text(QAccessible::Description), QString());
    } else {
        QVERIFY(focus.empty());  // the keyboard stayed where it was
    }
    QVERIFY(!window.StaticText1->isVisible());
}

// ------------------------------------------------------------ keyboard

void AccessTest::keys_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<bool>("restartEnabled");  // "Neustart" enabled first
    QTest::addColumn<QStringList>("log");      // the messages after the start line
    QTest::addColumn<QString>("shownAfter");   // a control shown afterwards
    QTest::addColumn<int>("draws");            // secrets drawn
    QTest::addColumn<bool>("closed");

    const QStringList none;
    QTest::newRow("F1 presses Hilfe") << QKeyCombination(Qt::Key_F1) << false
                                      << QStringList{"wurde die Hilfe aufgerufen !"} << "Image27" << 1 << false;
    QTest::newRow("F2 presses Neustart") << QKeyCombination(Qt::Key_F2) << true << none << "Button1" << 2 << false;
    QTest::newRow("F2 does nothing while Neustart is disabled")
        << QKeyCombination(Qt::Key_F2) << false << none << "Button1" << 1 << false;
    QTest::newRow("Ctrl+Q presses ENDE") << QKeyCombination(Qt::CTRL | Qt::Key_Q) << false
                                         << QStringList{"wurde das Programm beendet !"} << "" << 1 << true;
    QTest::newRow("Q alone does nothing") << QKeyCombination(Qt::Key_Q) << false << none << "Button1" << 1 << false;
}

// The keys press their buttons as a click would, through the same handlers
// (log lines and all), wherever the focus is on the board. A key presses
// its button a moment later, as a click does; so what a key did is checked
// once F1, pressed after it, has shown the legend (F1 itself is checked
// first, on its own).
void AccessTest::keys()
{
    QFETCH(QKeyCombination, key);
    QFETCH(bool, restartEnabled);
    QFETCH(QStringList, log);
    QFETCH(QString, shownAfter);
    QFETCH(int, draws);
    QFETCH(bool, closed);
    int drawn = 0;
    TfmZahl window([&drawn] {
        ++drawn;
        return FixedSecond;
    });
    testing::ShowAndActivate(window);
    window.SetEnabled(Button(7), restartEnabled);
    window.ComboBox6->setFocus();
    QCOMPARE(window.Button8->text(), QStringLiteral("Hilfe"));  // captions as designed

    Press(QApplication::focusWidget(), key);
    QStringList expected = QStringList{"wurde das Programm gestartet."} + log;
    const bool marker = !closed && key != QKeyCombination(Qt::Key_F1);
    if (marker) {
        QVERIFY(!window.Image27->isVisible());
        Press(QApplication::focusWidget(), QKeyCombination(Qt::Key_F1));
        QTRY_VERIFY(window.Image27->isVisible());
        expected << QStringLiteral("wurde die Hilfe aufgerufen !");
        window.Timer1Timer();  // the legend goes: the board as the key left it
    }
    QTRY_COMPARE(logMessages(), expected);
    QCOMPARE(drawn, draws);
    QCOMPARE(!window.isVisible(), closed);
    if (!shownAfter.isEmpty()) {
        QTRY_VERIFY(window.findChild<QWidget*>(shownAfter)->isVisible());
    }
}

void AccessTest::returnInField_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");  // the row typed into; row 1 only can be checked at start
    QTest::addColumn<bool>("checked");

    QTest::newRow("Return checks the row") << int(Qt::Key_Return) << 1 << true;
    QTest::newRow("Enter checks the row") << int(Qt::Key_Enter) << 1 << true;
    QTest::newRow("a row whose button is disabled") << int(Qt::Key_Return) << 2 << false;
}

void AccessTest::returnInField()
{
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(bool, checked);
    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);
    TypeGuessByTab(window, row, QStringLiteral("9869"));
    const int modifiers = key == Qt::Key_Enter ? int(Qt::KeypadModifier) : int(Qt::NoModifier);
    QTest::keyClick(Field(window, row, 3), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(!Field(window, row, 1)->isEnabled(), checked);
    QCOMPARE(window.widget(Row(row + 1).checkButton)->isEnabled(), checked);
    QCOMPARE(window.Timer2->isActive(), checked);
    if (checked) {
        QCOMPARE(Accessible(window.Image4)->text(QAccessible::Name), Exact);
        // The keyboard is on the next row, ready for the next guess.
        QCOMPARE(QApplication::focusWidget(), Field(window, row + 1, 1));
    }
}

// ------------------------------------------------------- no stray keys

void AccessTest::noStrayKeys_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("focusAfter");

    QTest::newRow("legend, asked for with F1 from a field") << "help by key"
                                                            << "ComboBox7";
    QTest::newRow("legend, asked for with a click") << "help by click"
                                                    << "Button8";
    QTest::newRow("win") << "win"
                         << "Button7";
    QTest::newRow("loss") << "loss"
                          << "Button7";
}

// While a picture covers the board, no key reaches a control of the board;
// afterwards the keyboard is where the player goes on.
void AccessTest::noStrayKeys()
{
    QFETCH(QString, ending);
    QFETCH(QString, focusAfter);
    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);

    QWidget* picture = window.Image27;
    if (ending == QLatin1String("help by key")) {
        window.ComboBox7->setFocus();
        QTest::keyClick(window.ComboBox7, Qt::Key_F1);
    } else if (ending == QLatin1String("help by click")) {
        QTest::mouseClick(window.Button8, Qt::LeftButton);
    } else if (ending == QLatin1String("win")) {
        CheckByKeyboard(window, 1, TheSecret);
        picture = window.Image25;
    } else {
        for (int k = 1; k <= 5; ++k) {
            CheckByKeyboard(window, k, QStringLiteral("1234"));
        }
        picture = window.Image26;
    }
    QTRY_VERIFY(picture->isVisible());
    QCOMPARE(QApplication::focusWidget(), picture);

    const QStringList log = logMessages();
    const int played = window.game().Stats().GamesPlayed;
    for (QKeyCombination key :
         {QKeyCombination(Qt::Key_Space), QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter),
          QKeyCombination(Qt::Key_Tab), QKeyCombination(Qt::SHIFT | Qt::Key_Backtab), QKeyCombination(Qt::Key_Space),
          QKeyCombination(Qt::Key_5), QKeyCombination(Qt::Key_F1), QKeyCombination(Qt::Key_F2),
          QKeyCombination(Qt::CTRL | Qt::Key_Q), QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::Key_Down)}) {
        Press(QApplication::focusWidget(), key);
    }
    QCOMPARE(QApplication::focusWidget(), picture);
    QVERIFY(picture->isVisible());

    window.Timer1Timer();
    QVERIFY(!picture->isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    // After a game the secret stays on view.
    QCOMPARE(window.StaticText1->isVisible(), focusAfter == QLatin1String("Button7"));

    // A key presses its button a moment later, as a click does: F1, pressed
    // now, shows the legend after anything a stray key could have pressed.
    QWidget* back = QApplication::focusWidget();
    Press(back, QKeyCombination(Qt::Key_F1));
    QTRY_VERIFY(window.Image27->isVisible());
    QVERIFY(window.isVisible());
    QCOMPARE(logMessages(), log + QStringList{QStringLiteral("wurde die Hilfe aufgerufen !")});
    QCOMPARE(window.Button9->text(), QStringLiteral("Schwer"));
    QCOMPARE(window.game().Stats().GamesPlayed, played);
    window.Timer1Timer();
    QCOMPARE(QApplication::focusWidget(), back);
    if (focusAfter == QLatin1String("Button7")) {
        // Space there starts the next game.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!window.StaticText1->isVisible());
        QVERIFY(window.ComboBox1->isEnabled());
    }
}

// ------------------------------------------------------------- colours

// Under a dark desktop palette the window keeps its designed colours: white
// fields with blue digits, the grey button face; a locked field's digit is
// greyed with the palette's grey text.
void AccessTest::designedColoursUnderDarkPalette()
{
    const QPalette desktop = QApplication::palette();
    const auto restore = qScopeGuard([&desktop] { QApplication::setPalette(desktop); });
    QPalette dark(QColor(53, 53, 53), QColor(42, 42, 42));  // button, window
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
    dark.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 110, 110));
    QApplication::setPalette(dark);

    TfmZahl window([] { return FixedSecond; });
    testing::ShowAndActivate(window);
    const QColor white(255, 255, 255), blue(0, 0, 255), face(239, 239, 239);
    const QColor grey = DesignPalette().color(QPalette::Disabled, QPalette::Text);
    QCOMPARE(grey, QColor(190, 190, 190));

    QComboBox* field = window.ComboBox1;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(field->palette().color(group, QPalette::Base), white);
        QCOMPARE(field->palette().color(group, QPalette::Text), blue);
        QVERIFY(Contrast(field->palette().color(group, QPalette::Text),
                         field->palette().color(group, QPalette::Base)) >= 4.5);
    }
    QCOMPARE(window.palette().color(QPalette::Window), face);
    QCOMPARE(window.Button1->palette().color(QPalette::Button), face);

    QImage seen = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(QColor(seen.pixel(20, 50)), face);  // the heading's ground, under no letter
    QImage digit = field->lineEdit()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(QColor(digit.pixel(1, 1)), white);
    QVERIFY(PixelsOf(digit, blue) > 20);

    // Row 1 checked: its fields are locked and their digits greyed.
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    QVERIFY(!field->isEnabled());
    QCOMPARE(field->palette().color(QPalette::Disabled, QPalette::Text), grey);
    digit = field->lineEdit()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(PixelsOf(digit, blue), 0);
    QVERIFY(PixelsOf(digit, grey) > 20);
    QCOMPARE(field->currentText(), QStringLiteral("0"));  // the digit still shows
}

QTEST_MAIN(AccessTest)
#include "AccessTest.moc"
