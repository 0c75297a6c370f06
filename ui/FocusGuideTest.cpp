// SPDX-License-Identifier: GPL-3.0-or-later
// Where the keyboard goes, and how long a text told with a control lasts, in
// the cases a played game seldom reaches: the keyboard in another window, an
// inactive window, a row checked again from the field that tells its
// result, a control with a description of its own, a control the keyboard
// should go back to that can no longer take it. No game runs: the test sets
// the board as a game would leave it and calls the guide as the window does.
#include "ui/FocusGuide.h"
#include "tests/support/WindowDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

using namespace quirindo;
using quirindo::testing::ShowAndActivate;

namespace {

const QString Own = QStringLiteral("Prüft die Zeile");  // Prüfung 1's own description here
const QString NewGame = QStringLiteral("Neues Spiel, Level Leicht");

// The result of row k where every mark is a red cross.
QString AllAbsent(int k)
{
    return QStringLiteral("Zeile %1: Zahl nicht vorhanden, Zahl nicht vorhanden, Zahl nicht vorhanden, "
                          "Zahl nicht vorhanden")
        .arg(k);
}

// A window with the controls the guide moves the keyboard between, as
// plain widgets in the game's tab order: each row's check button, fields
// and marks, then "Neustart" and the three pictures over the board. It
// holds the keyboard while the guide says so, as the game's window does.
class Board : public QWidget {
public:
    Board()
        : guide(
              *this, [this](ControlId id) { return controls.at(id); },
              [this] {
                  ++tabbedOn;
                  focusNextChild();
              })
    {
        setWindowTitle(QStringLiteral("Board"));
        for (int k = 1; k <= RowCount; ++k) {
            Add(Row(k).checkButton, new QPushButton(QStringLiteral("Prüfung %1").arg(k), this))->setEnabled(k == 1);
            for (ControlId field : Row(k).fields) {
                Add(field, new QComboBox(this));
            }
            for (ControlId mark : Row(k).marks) {
                Add(mark, new QLabel(this))->setAccessibleName(QStringLiteral("Zahl nicht vorhanden"));
            }
        }
        controls.at(Row(1).checkButton)->setAccessibleDescription(Own);
        Add(RestartButton, new QPushButton(QStringLiteral("Neustart"), this));
        for (ControlId picture : {WinPicture, LossPicture, LegendPicture}) {
            QWidget* shown = Add(picture, new QLabel(this));
            shown->setFocusPolicy(Qt::ClickFocus);
            shown->hide();
        }
    }

    QWidget* Add(ControlId id, QWidget* control)
    {
        control->setObjectName(QString::fromStdString(Name(id)));
        controls[id] = control;
        return control;
    }
    QWidget* operator[](ControlId id) const { return controls.at(id); }
    QString Description(ControlId id) const { return controls.at(id)->accessibleDescription(); }

    // Row k checked and the game goes on, as the game leaves the board.
    void CheckGoingOn(int k)
    {
        guide.CheckBegins();
        controls.at(Row(k).checkButton)->setEnabled(false);
        controls.at(Row(k + 1).checkButton)->setEnabled(true);
        guide.CheckEnded(k, RowCount);
    }

    // The controls that tell something now, by object name.
    QStringList Described() const
    {
        QStringList described;
        for (const auto& [id, control] : controls) {
            if (!control->accessibleDescription().isEmpty() && control->accessibleDescription() != Own) {
                described << control->objectName();
            }
        }
        return described;
    }

    std::map<ControlId, QWidget*> controls;
    int tabbedOn = 0;  // how often the guide moved the keyboard on as Tab would
    FocusGuide guide;

protected:
    bool focusNextPrevChild(bool next) override
    {
        return guide.HoldsKeyboard() ? true : QWidget::focusNextPrevChild(next);
    }
};

}  // namespace

class FocusGuideTest : public QObject {
    Q_OBJECT

private slots:
    void toldTextLasts_data();
    void toldTextLasts();
    void oneResultAtATime_data();
    void oneResultAtATime();
    void newGameToldTwiceUnseen();
    void afterFailedCheck_data();
    void afterFailedCheck();
    void backFromPicture_data();
    void backFromPicture();
};

void FocusGuideTest::toldTextLasts_data()
{
    QTest::addColumn<QString>("told");  // "result": with ComboBox5; "new game": with Prüfung 1
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("kept");

    QTest::newRow("result, the keyboard to the next field") << "result"
                                                            << "tab" << false;
    QTest::newRow("result, the keyboard in another window") << "result"
                                                            << "away" << true;
    QTest::newRow("result, the keyboard back from another window") << "result"
                                                                   << "away and back" << true;
    QTest::newRow("result, then a restart or level switch begins") << "result"
                                                                   << "forget" << false;
    QTest::newRow("new game, the keyboard to the next control") << "new game"
                                                                << "tab" << false;
    QTest::newRow("new game, the keyboard in another window") << "new game"
                                                              << "away" << true;
    QTest::newRow("new game, then a restart or level switch begins") << "new game"
                                                                     << "forget" << true;
}

// A told text is the control's description until the keyboard leaves it
// for another control of the window; then its own description is back.
void FocusGuideTest::toldTextLasts()
{
    QFETCH(QString, told);
    QFETCH(QString, then);
    QFETCH(bool, kept);
    Board board;
    ShowAndActivate(board);
    QWidget* at = nullptr;
    QString text;
    QString own;
    if (told == QLatin1String("result")) {
        board.CheckGoingOn(1);
        at = board[Row(2).fields[0]];
        text = AllAbsent(1);
    } else {
        board[RestartButton]->setFocus();
        board.guide.AfterRestart(false);
        at = board[Row(1).checkButton];
        text = NewGame;
        own = Own;
    }
    QCOMPARE(QApplication::focusWidget(), at);
    QCOMPARE(at->accessibleDescription(), text);

    QWidget other;
    other.setWindowTitle(QStringLiteral("Other"));
    if (then == QLatin1String("tab")) {
        QTest::keyClick(at, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != at);
    } else if (then.startsWith(QLatin1String("away"))) {
        ShowAndActivate(other);  // another program's window
        if (then.endsWith(QLatin1String("back"))) {
            ShowAndActivate(board);
            QCOMPARE(QApplication::focusWidget(), at);
        }
    } else {
        board.guide.ForgetRowResult();
    }
    QCOMPARE(at->accessibleDescription(), kept ? text : own);
}

void FocusGuideTest::oneResultAtATime_data()
{
    QTest::addColumn<bool>("active");
    QTest::newRow("the next check pressed from the field that tells the result") << true;
    QTest::newRow("an inactive window, where the keyboard never leaves a field") << false;
}

// The next row's result takes the place of the one before, also where the
// keyboard never left the field that told it.
void FocusGuideTest::oneResultAtATime()
{
    QFETCH(bool, active);
    Board board;
    QWidget other;
    other.setWindowTitle(QStringLiteral("Other"));
    ShowAndActivate(board);
    if (!active) {
        ShowAndActivate(other);  // another program's window
    }
    board.CheckGoingOn(1);
    QCOMPARE(board.Described(), QStringList{QStringLiteral("ComboBox5")});
    board.CheckGoingOn(2);
    QCOMPARE(board.Described(), QStringList{QStringLiteral("ComboBox9")});
    QCOMPARE(board.Description(Row(3).fields[0]), AllAbsent(2));
    QCOMPARE(board.focusWidget(), board[Row(3).fields[0]]);
}

// Told twice with no focus change between (an inactive window), "Prüfung 1"
// still gets its own description back when the keyboard leaves it.
void FocusGuideTest::newGameToldTwiceUnseen()
{
    Board board;
    QWidget other;
    other.setWindowTitle(QStringLiteral("Other"));
    ShowAndActivate(board);
    board[RestartButton]->setFocus();
    ShowAndActivate(other);  // another program's window
    board.guide.AfterRestart(false);
    board.guide.AfterRestart(true);
    QCOMPARE(board.Description(Row(1).checkButton), QStringLiteral("Neues Spiel, Level Schwer"));

    ShowAndActivate(board);
    QCOMPARE(QApplication::focusWidget(), board[Row(1).checkButton]);
    QTest::keyClick(board[Row(1).checkButton], Qt::Key_Tab);
    QCOMPARE(board.Description(Row(1).checkButton), Own);
}

void FocusGuideTest::afterFailedCheck_data()
{
    QTest::addColumn<bool>("fromField");  // the check was pressed with Return in a field, which it locked
    QTest::addColumn<int>("tabbedOn");
    QTest::addColumn<QString>("focusAfter");

    QTest::newRow("from a locked field: on as Tab would") << true << 1 << "ComboBox5";
    QTest::newRow("from the check button, still enabled: it stays") << false << 0 << "Button1";
}

// A check that failed (a field without a digit) tells nothing, and the
// keyboard moves on only from a control the check locked.
void FocusGuideTest::afterFailedCheck()
{
    QFETCH(bool, fromField);
    QFETCH(int, tabbedOn);
    QFETCH(QString, focusAfter);
    Board board;
    ShowAndActivate(board);
    board[fromField ? Row(1).fields[3] : Row(1).checkButton]->setFocus(Qt::TabFocusReason);

    board.guide.CheckBegins();
    for (ControlId field : Row(1).fields) {
        board[field]->setEnabled(false);  // the check locks the row's fields, then fails
    }
    QCOMPARE(QApplication::focusWidget(), board[fromField ? Row(1).fields[3] : Row(1).checkButton]);  // held
    board.guide.CheckEnded(1, RowCount);

    QCOMPARE(board.tabbedOn, tabbedOn);
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    QCOMPARE(board.Described(), QStringList());
}

void FocusGuideTest::backFromPicture_data()
{
    QTest::addColumn<int>("picture");     // Image number
    QTest::addColumn<QString>("locked");  // the control locked while the picture covers the board
    QTest::addColumn<QString>("focusAfter");

    QTest::newRow("legend: back where the keyboard was") << 27 << ""
                                                         << "ComboBox7";
    QTest::newRow("legend, that control locked meanwhile: the first that can take it") << 27 << "ComboBox7"
                                                                                       << "Button1";
    QTest::newRow("result: to Neustart") << 25 << ""
                                         << "Button7";
    QTest::newRow("result, Neustart locked: the first that can take it") << 26 << "Button7"
                                                                         << "Button1";
}

// A picture over the board holds the keyboard; when it goes, the keyboard
// goes where the player goes on, or to the first control in tab order
// that can take it.
void FocusGuideTest::backFromPicture()
{
    QFETCH(int, picture);
    QFETCH(QString, locked);
    QFETCH(QString, focusAfter);
    Board board;
    ShowAndActivate(board);
    board[Row(2).fields[2]]->setFocus(Qt::TabFocusReason);

    board[Image(picture)]->show();
    board.guide.PictureShown(Image(picture));
    QCOMPARE(QApplication::focusWidget(), board[Image(picture)]);
    if (!locked.isEmpty()) {
        board.findChild<QWidget*>(locked)->setEnabled(false);
    }
    board.guide.PictureHiding(Image(picture));
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);  // placed before the picture goes
    board[Image(picture)]->hide();
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
}

QTEST_MAIN(FocusGuideTest)
#include "FocusGuideTest.moc"
