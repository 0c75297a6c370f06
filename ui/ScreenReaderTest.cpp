// SPDX-License-Identifier: GPL-3.0-or-later
// The keys and clicks on their way past a screen reader: each key waits for
// the screen reader's answer and reaches the window in the order it was
// pressed, whatever the order of the answers; a key the screen reader takes
// never arrives; a click or a shortcut key behind a waiting key waits its
// turn; with no screen reader listening keys arrive at once; an application
// event filter (where Qt's AT-SPI bridge puts its own) never sees a key from
// the window system; a key that waited for a window an error box now blocks
// is not delivered, and the box still gets its keys. And the active window
// and focused control told when the accessibility comes up.
//
// The events come through Qt's platform interface (QTest's QWindow
// overloads), as the window system's do; the screen reader is a stand-in
// whose answers the test gives.
#include "tests/support/WindowDriving.h"
#include "ui/ScreenReaderKeys.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtGui/qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>
#include <vector>

using namespace quirindo;
using quirindo::testing::WaitBound;

namespace {

using Answer = ScreenReaderLink::Answer;
using Keys = ScreenReaderLink::Keys;

// The screen reader's side as the test sets it: what it wants of keys now,
// and every question, answered when the test says (or at once, from the
// event loop, with answerAll).
class StandInLink : public ScreenReaderLink {
public:
    struct Question {
        int key;
        QEvent::Type type;
        std::function<void(Answer)> answer;
    };

    Keys keys = Keys::Asked;
    bool answerAll = false;  // every key left to the window, from the event loop
    std::vector<Question> questions;

    Keys KeysNow() override { return keys; }
    void Ask(const QKeyEvent& key, std::function<void(Answer)> answered) override
    {
        if (answerAll) {
            QMetaObject::invokeMethod(
                qApp, [answered] { answered(Answer::Left); }, Qt::QueuedConnection);
            return;
        }
        questions.push_back({key.key(), key.type(), std::move(answered)});
    }

    // Answers both questions (press and release) of the n-th key asked
    // about (0-based).
    void AnswerKey(int n, Answer answer)
    {
        const auto press = static_cast<std::size_t>(2 * n);
        QCOMPARE(questions.at(press).type, QEvent::KeyPress);
        QCOMPARE(questions.at(press + 1).type, QEvent::KeyRelease);
        questions.at(press).answer(answer);
        questions.at(press + 1).answer(answer);
    }
};

StandInLink* standIn = nullptr;  // owned by the application

// Counts the keys from the window system that an application event filter
// installed after the application's start sees, as Qt's AT-SPI bridge
// installs its own; like Qt's, it takes each of them.
class SpontaneousKeys : public QObject {
public:
    SpontaneousKeys() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->spontaneous() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            ++count;
            return true;
        }
        return false;
    }
};

// A window with a text field, where Return opens a modal box, a button
// "Hilfe", and the shortcut F1 (which, unlike a button's own shortcut, acts
// at once); what reached them, in order.
class Board : public QWidget {
public:
    Board()
    {
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit;
        help = new QPushButton(QStringLiteral("Hilfe"));
        layout->addWidget(field);
        layout->addWidget(help);
        connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { seen.append(text.right(1)); });
        connect(help, &QPushButton::clicked, this, [this] { seen.append(QStringLiteral("help")); });
        connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
                [this] { seen.append(QStringLiteral("F1")); });
        connect(field, &QLineEdit::returnPressed, this, [this] {
            QDialog modal(this);
            modal.setModal(true);
            whileModal(modal);
            modal.exec();
            seen.append(QStringLiteral("box closed"));
        });
        quirindo::testing::ShowAndActivate(*this);
        field->setFocus();
    }

    QWindow* handle() const { return windowHandle(); }

    QLineEdit* field;
    QPushButton* help;
    QStringList seen;
    std::function<void(QDialog&)> whileModal = [](QDialog&) {};
};

// The events that reach one accessibility bridge: the test's.
std::vector<std::pair<QAccessible::Event, QObject*>>* told = nullptr;

void Record(QAccessibleEvent* event)
{
    if (told && (event->type() == QAccessible::StateChanged || event->type() == QAccessible::Focus)) {
        if (event->type() == QAccessible::StateChanged &&
            !static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().active) {
            return;
        }
        told->emplace_back(event->type(), event->object());
    }
}

// When the board was activated: before the accessibility came up, never,
// or after.
enum class Activation { Before, Never, After };

// Runs the event loop until every event posted so far has been handled: a
// marker posted now comes after them.
void HandlePostedEvents()
{
    bool marker = false;
    QTimer::singleShot(0, qApp, [&marker] { marker = true; });
    QTRY_VERIFY_WITH_TIMEOUT(marker, WaitBound);
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(ScreenReaderLink::Answer)
Q_DECLARE_METATYPE(ScreenReaderLink::Keys)
Q_DECLARE_METATYPE(Activation)

class ScreenReaderTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        standIn->keys = Keys::Asked;
        standIn->answerAll = false;
        standIn->questions.clear();
    }
    // A test that failed midway leaves no key waiting for the next one.
    void cleanup()
    {
        for (const auto& question : standIn->questions) {
            question.answer(Answer::Left);
        }
    }

    void keysWaitForTheirAnswers_data();
    void keysWaitForTheirAnswers();
    void clickWaitsBehindKey();
    void shortcutKeyTakesItsTurn_data();
    void shortcutKeyTakesItsTurn();
    void keysPassApplicationFilters_data();
    void keysPassApplicationFilters();
    void errorBoxBlocksKeysBehindIt();
    void keyForClosedWindowIsDropped();
    void activeWindowToldWhenAccessible_data();
    void activeWindowToldWhenAccessible();
};

// "abc" typed; the screen reader answers the three keys in `order`, taking
// those in `taken`; after each answer the field shows what `after` says.
void ScreenReaderTest::keysWaitForTheirAnswers_data()
{
    QTest::addColumn<std::vector<int>>("order");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("in order") << std::vector<int>{0, 1, 2} << QString() << QStringList{"a", "ab", "abc"};
    QTest::newRow("backwards") << std::vector<int>{2, 1, 0} << QString() << QStringList{"", "", "abc"};
    QTest::newRow("last first") << std::vector<int>{2, 0, 1} << QString() << QStringList{"", "a", "abc"};
    QTest::newRow("middle taken") << std::vector<int>{0, 1, 2} << QStringLiteral("b") << QStringList{"a", "a", "ac"};
    QTest::newRow("first taken, answered last")
        << std::vector<int>{1, 2, 0} << QStringLiteral("a") << QStringList{"", "", "bc"};
    QTest::newRow("all taken") << std::vector<int>{0, 1, 2} << QStringLiteral("abc") << QStringList{"", "", ""};
}

void ScreenReaderTest::keysWaitForTheirAnswers()
{
    QFETCH(std::vector<int>, order);
    QFETCH(QString, taken);
    QFETCH(QStringList, after);
    Board board;
    const QString typed = QStringLiteral("abc");
    for (const QChar key : typed) {
        QTest::keyClick(board.handle(), key.toLatin1());
    }
    QCOMPARE(standIn->questions.size(), std::size_t{6});  // a press and a release each
    QCOMPARE(board.field->text(), QString());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int n = order[i];
        standIn->AnswerKey(n, taken.contains(typed[n]) ? Answer::Taken : Answer::Left);
        QCOMPARE(board.field->text(), after[static_cast<int>(i)]);
    }
}

void ScreenReaderTest::clickWaitsBehindKey()
{
    Board board;
    const QPoint onHelp = board.help->mapTo(&board, board.help->rect().center());
    // Nothing waits: the click arrives at once.
    QTest::mouseClick(board.handle(), Qt::LeftButton, {}, onHelp);
    QCOMPARE(board.seen, QStringList{"help"});
    board.seen.clear();
    board.field->setFocus();

    QTest::keyClick(board.handle(), 'a');
    QTest::mouseClick(board.handle(), Qt::LeftButton, {}, onHelp);
    QCOMPARE(board.seen, QStringList());
    standIn->AnswerKey(0, Answer::Left);
    QCOMPARE(board.seen, (QStringList{"a", "help"}));
}

// "a", then F1 (a shortcut) while "a" waits.
void ScreenReaderTest::shortcutKeyTakesItsTurn_data()
{
    QTest::addColumn<Answer>("f1");
    QTest::addColumn<QStringList>("seen");
    QTest::newRow("left to the window") << Answer::Left << QStringList{"a", "F1"};
    QTest::newRow("taken by the screen reader") << Answer::Taken << QStringList{"a"};
}

void ScreenReaderTest::shortcutKeyTakesItsTurn()
{
    QFETCH(Answer, f1);
    QFETCH(QStringList, seen);
    Board board;
    QTest::keyClick(board.handle(), 'a');
    QTest::keyClick(board.handle(), Qt::Key_F1);
    QCOMPARE(board.seen, QStringList());
    QCOMPARE(standIn->questions.size(), std::size_t{4});  // F1 is asked about as well
    standIn->AnswerKey(1, f1);
    QCOMPARE(board.seen, QStringList());
    standIn->AnswerKey(0, Answer::Left);
    QCOMPARE(board.seen, seen);
}

void ScreenReaderTest::keysPassApplicationFilters_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<int>("filtered");  // key events the filter took
    QTest::newRow("no screen reader listens") << Keys::Straight << 0;
    QTest::newRow("a screen reader listens") << Keys::Asked << 0;
    QTest::newRow("no accessibility bridge") << Keys::Untouched << 3;  // F1's press went to its shortcut
}

void ScreenReaderTest::keysPassApplicationFilters()
{
    QFETCH(Keys, keys);
    QFETCH(int, filtered);
    standIn->keys = keys;
    standIn->answerAll = true;
    Board board;
    SpontaneousKeys filter;
    QTest::keyClick(board.handle(), 'x');
    QTest::keyClick(board.handle(), Qt::Key_F1);
    if (keys == Keys::Straight) {
        QCOMPARE(board.seen, (QStringList{"x", "F1"}));  // at once, without the event loop
    }
    HandlePostedEvents();
    QCOMPARE(filter.count, filtered);
    QCOMPARE(board.seen, filtered ? QStringList{"F1"} : (QStringList{"x", "F1"}));
}

// Return in the field opens a modal box; "5" was typed into the field after
// it, and answered, before the screen reader answered Return. The box blocks
// the field (Qt drops the key there, as it drops a key from the window
// system for a blocked window), and the player's click on the box's button
// reaches it (it does not wait behind the keys for the field).
void ScreenReaderTest::errorBoxBlocksKeysBehindIt()
{
    Board board;
    QString fieldWhileModal = QStringLiteral("not seen");
    board.whileModal = [&](QDialog& modal) {
        auto* close = new QPushButton(QStringLiteral("OK"), &modal);
        connect(close, &QPushButton::clicked, &modal, [&] {
            board.seen.append(QStringLiteral("OK"));
            modal.accept();
        });
        QTimer::singleShot(0, &modal, [&modal, close, &board, &fieldWhileModal] {
            const auto ending = qScopeGuard([&modal] { modal.done(QDialog::Rejected); });  // also when a check fails
            QTRY_VERIFY_WITH_TIMEOUT(modal.isVisible(), WaitBound);
            HandlePostedEvents();
            fieldWhileModal = board.field->text();
            QTest::mouseClick(modal.windowHandle(), Qt::LeftButton, {}, close->geometry().center());
            QTRY_VERIFY_WITH_TIMEOUT(board.seen.contains(QStringLiteral("OK")), WaitBound);
        });
    };
    QTest::keyClick(board.handle(), Qt::Key_Return);
    QTest::keyClick(board.handle(), '5');
    standIn->AnswerKey(1, Answer::Left);
    standIn->questions.at(1).answer(Answer::Left);  // Return's release
    standIn->questions.at(0).answer(Answer::Left);  // Return: the box, until it is closed
    QCOMPARE(board.seen, (QStringList{"OK", "box closed"}));
    QCOMPARE(fieldWhileModal, QString());
    QCOMPARE(board.field->text(), QString());
}

void ScreenReaderTest::keyForClosedWindowIsDropped()
{
    auto board = std::make_unique<Board>();
    QTest::keyClick(board->handle(), 'a');
    board.reset();
    standIn->AnswerKey(0, Answer::Left);  // must find no window to give it to
    Board next;
    QTest::keyClick(next.handle(), 'b');
    standIn->AnswerKey(1, Answer::Left);
    QCOMPARE(next.field->text(), QStringLiteral("b"));
}

// When the accessibility comes up while the program runs: the active window
// and the control with the keyboard, in that order; nothing while another
// program's window is active, and nothing for a window activated after it
// came up (Qt tells that one itself).
void ScreenReaderTest::activeWindowToldWhenAccessible_data()
{
    QTest::addColumn<Activation>("activation");
    QTest::newRow("the board is active") << Activation::Before;
    QTest::newRow("another program's window is active") << Activation::Never;
    QTest::newRow("the board is activated after") << Activation::After;
}

void ScreenReaderTest::activeWindowToldWhenAccessible()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN)
    QSKIP("the active window is told only over AT-SPI");
#endif
    QFETCH(Activation, activation);
    Board board;
    if (activation != Activation::Before) {
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeWindow(), WaitBound);
    }
    std::vector<std::pair<QAccessible::Event, QObject*>> events;
    told = &events;
    QAccessible::installUpdateHandler(Record);
    QPlatformAccessibility* bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
    const auto off = qScopeGuard([bridge] {
        bridge->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        told = nullptr;
    });
    bridge->setActive(true);
    if (activation == Activation::After) {
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(board.handle());
        QVERIFY(QApplication::activeWindow() == &board);
        events.clear();  // what Qt itself told
    }
    HandlePostedEvents();
    using Told = std::vector<std::pair<QAccessible::Event, QObject*>>;
    QCOMPARE(events, activation == Activation::Before
                         ? (Told{{QAccessible::StateChanged, &board}, {QAccessible::Focus, board.field}})
                         : Told{});
}

int main(int argc, char* argv[])
{
    auto link = std::make_unique<StandInLink>();
    standIn = link.get();
    ScreenReaderApplication application(argc, argv, std::move(link));
    ScreenReaderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScreenReaderTest.moc"
