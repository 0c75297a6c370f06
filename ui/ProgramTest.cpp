// SPDX-License-Identifier: GPL-3.0-or-later
// The program around the window: the first activation, the error box, and
// every way the program ends, each checked in the log it leaves.
#include "platform/Exception.h"
#include "tests/support/WindowDriving.h"
#include "ui/Desktop.h"
#include "ui/ErrorDisplay.h"
#include "ui/ProgramEnd.h"
#include "ui/ProgramIcon.h"
#include "ui/TfmZahl.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <unistd.h>

using namespace quirindo;
using quirindo::testing::ShowAndActivate;
using quirindo::testing::TypeGuess;
using quirindo::testing::TypeInto;
using quirindo::testing::WaitBound;

namespace {

constexpr std::int64_t FixedSecond = 1000000000;  // draws the secret 8699

const QString Start = QStringLiteral("wurde das Programm gestartet. ");
const QString End = QStringLiteral(" wurde das Programm beendet !");
const QString OneEasyWin =
    QStringLiteral(" wurden 1 Spiele gemacht. Davon waren | 1 Level Leicht i.O. | 0 Level Leicht n.i.O. | "
                   "0Level Schwer i.O. | 0 Level Schwer n.i.O. ");

// What an error box showed.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool stopwatchRan = false;  // Timer2 was running while the box was open
    QRect frame;                // the box on the screen
    QRect screen;               // the screen's available area
    QString shown;              // the message where a reader sees and selects it
    bool selectable = false;
    bool cutOff = false;  // part of the message lies outside what shows it
};

// Reads where and how a box shows its message: in its label, or in a text
// view of its own, which scrolls, so only the view's width can cut it off.
void ReadMessage(const QMessageBox* box, BoxSeen& seen)
{
    seen.frame = box->frameGeometry();
    seen.screen = box->screen()->availableGeometry();
    if (const auto* view = box->findChild<QTextEdit*>(); view && view->isVisible()) {
        seen.shown = view->toPlainText();
        seen.selectable = view->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        seen.cutOff = view->document()->idealWidth() > view->viewport()->width();
        return;
    }
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    seen.shown = label->text();
    seen.selectable = label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
    const QRect needed =
        QFontMetrics(label->font()).boundingRect(QRect(QPoint(), label->size()), Qt::TextWordWrap, label->text());
    seen.cutOff = needed.width() > label->width() || needed.height() > label->height();
}

// Waits in the event loop for the next modal message box, records it and
// presses its OK button. Armed before the action that opens the box. A box
// with the text `keepOpen` is left open, and the wait goes on.
class BoxCloser : public QObject {
public:
    explicit BoxCloser(const TfmZahl* window, const QString& keepOpen = {}) : window_(window)
    {
        connect(&poll_, &QTimer::timeout, this, [this, keepOpen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || (!keepOpen.isEmpty() && box->text() == keepOpen))
                return;
            poll_.stop();
            BoxSeen& now = seen.emplace_back();
            now.title = box->windowTitle();
            now.text = box->text();
            now.icon = box->icon();
            now.buttons = box->standardButtons();
            now.stopwatchRan = window_ && window_->Timer2->isActive();
            ReadMessage(box, now);
            box->button(QMessageBox::Ok)->click();
        });
        poll_.start(0);
    }
    std::vector<BoxSeen> seen;

private:
    const TfmZahl* window_;
    QTimer poll_;
};

// Raises SIGTERM, SIGINT or SIGHUP, by name. Windows has no such signals:
// the rows that raise them are left out there.
void RaiseNamed(const QString& name)
{
#ifndef _WIN32
    const int signal = name == QLatin1String("SIGTERM") ? SIGTERM : name == QLatin1String("SIGINT") ? SIGINT : SIGHUP;
    QCOMPARE(raise(signal), 0);
#else
    QFAIL(qPrintable(name + QStringLiteral(" on Windows")));
#endif
}

// Wins the first game in row 1 and lets the board come back.
void WinInRowOne(TfmZahl& window)
{
    TypeGuess(window, 1, QStringLiteral("8699"));
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    window.Timer1Timer();
    QCOMPARE(window.game().Stats().GamesPlayed, 1);
}

// What the program writes to standard error (file descriptor 2) while this
// lives.
class StderrCapture {
public:
    StderrCapture()
    {
        QVERIFY(file_.open());
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        QVERIFY(saved_ >= 0 && dup2(file_.handle(), STDERR_FILENO) >= 0);
    }
    ~StderrCapture() { Restore(); }
    // The lines written so far that start with `prefix`.
    QStringList Lines(const QString& prefix)
    {
        Restore();
        file_.seek(0);
        QStringList lines = QString::fromUtf8(file_.readAll()).split(u'\n');
        return lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(prefix)));
    }

private:
    void Restore()
    {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

}  // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void formActivateOncePerRun();
    void startLineNotWritten();

    void errorBoxText_data();
    void errorBoxText();
    void errorBox_data();
    void errorBox();
    void errorBoxWithinTheScreen_data();
    void errorBoxWithinTheScreen();
    void errorBoundary_data();
    void errorBoundary();

    void closing_data();
    void closing();
    void closingWhenTheLogCannotBeWritten();
    void endingUnattended_data();
    void endingUnattended();
#ifndef _WIN32
    void ignoredSignalsStayIgnored();
#endif

    void qtTextsInTheUsersLanguage_data();
    void qtTextsInTheUsersLanguage();

    void programIcon_data();
    void programIcon();
    void iconAfterFirstFrame();

private:
    QString logFolder() const { return appData_.path() + QStringLiteral("/Marlwick"); }
    QString logFile() const { return logFolder() + QStringLiteral("/Kolvane.log"); }
    // The log's messages, each line checked for its "Am <date> um <time> " head.
    QStringList logMessages() const;

    // The log's place for every window of these tests, in place of the
    // user's application-data folder.
    std::string appDataFolder() const { return QDir::toNativeSeparators(appData_.path()).toStdString(); }
    QTemporaryDir appData_;
};

void ProgramTest::initTestCase() { QVERIFY(appData_.isValid()); }

void ProgramTest::init()
{
    QDir(logFolder()).removeRecursively();
    QVERIFY(QDir(appData_.path()).mkpath(QStringLiteral("Marlwick")));
}

QStringList ProgramTest::logMessages() const
{
    QFile file(logFile());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString content = QString::fromUtf8(file.readAll());
    QStringList lines = content.split(QStringLiteral("\r\n"));
    if (!content.endsWith(QStringLiteral("\r\n"))) {
        return {QStringLiteral("<the log does not end with CR LF>")};
    }
    lines.removeLast();
    // "Am ", date, " um ", time, one blank, the message: the start message
    // begins with "wurde", every other one with a blank.
    static const QRegularExpression head(QStringLiteral("^Am \\S+ um \\S+(?: [AP]M)? (?=wurde| )"));
    QStringList messages;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = head.match(line);
        messages << (match.hasMatch() ? line.mid(match.capturedLength()) : QStringLiteral("<no head> ") + line);
    }
    return messages;
}

// ----------------------------------------------------------- activation

// The first activation draws the secret and logs the start; switching to
// another window and back, and an error box closing, do neither again.
void ProgramTest::formActivateOncePerRun()
{
    int draws = 0;
    TfmZahl window(appDataFolder(), [&draws] { return FixedSecond + draws++; });
    QCOMPARE(window.displayText(StaticText(1)), QStringLiteral("8888"));
    QVERIFY(logMessages().isEmpty());

    ShowAndActivate(window);
    QCOMPARE(draws, 1);
    QCOMPARE(window.displayText(StaticText(1)), QStringLiteral("8699"));
    QCOMPARE(logMessages(), QStringList{Start});

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other, WaitBound));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, WaitBound));

    BoxCloser closer(&window);
    ShowErrorBox(&window, "Stream-Write-Fehler");
    QCOMPARE(closer.seen.size(), std::size_t{1});
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, WaitBound));

    QCOMPARE(draws, 1);
    QCOMPARE(window.displayText(StaticText(1)), QStringLiteral("8699"));
    QCOMPARE(logMessages(), QStringList{Start});
}

// Without the folder Marlwick the start line cannot be written: the error
// box says so, and the game drawn before the write is played as usual.
void ProgramTest::startLineNotWritten()
{
    QVERIFY(QDir(logFolder()).removeRecursively());
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    BoxCloser closer(&window);
    window.show();
    window.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(closer.seen.size(), std::size_t{1}, WaitBound);
    QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), WaitBound);
    QCOMPARE(closer.seen[0].text, QStringLiteral("Datei %1 kann nicht erstellt werden.").arg(logFile()));
    QCOMPARE(window.displayText(StaticText(1)), QStringLiteral("8699"));
    QVERIFY(!QFile::exists(logFile()));

    QTest::mouseClick(window.Button1, Qt::LeftButton);
    QVERIFY(window.Button2->isEnabled());
}

// ------------------------------------------------------------ error box

void ProgramTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("ends in a letter") << "'x' ist kein gültiger Integerwert"
                                      << "'x' ist kein gültiger Integerwert.";
    QTest::newRow("ends in a digit") << "Fehler 7"
                                     << "Fehler 7.";
    QTest::newRow("ends in an umlaut") << "Datei ist grö"
                                       << "Datei ist grö.";
    QTest::newRow("ends in a full stop") << "Schon fertig."
                                         << "Schon fertig.";
    QTest::newRow("ends in an exclamation mark") << "Achtung !"
                                                 << "Achtung !";
    QTest::newRow("ends in an apostrophe") << "Text 'x'"
                                           << "Text 'x'";
    QTest::newRow("ends in a blank") << "Ende "
                                     << "Ende ";
    QTest::newRow("ends in a slash, above the full stop") << "Pfad /"
                                                          << "Pfad /.";
    QTest::newRow("empty") << ""
                           << "";
}

void ProgramTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorBoxText(message), text);
}

void ProgramTest::errorBox_data()
{
    QTest::addColumn<QString>("fieldText");  // typed into the first field of row 1
    QTest::addColumn<QString>("text");
    QTest::newRow("a letter") << "x"
                              << "'x' ist kein gültiger Integerwert.";
    QTest::newRow("an emptied field") << ""
                                      << "'' ist kein gültiger Integerwert.";
    QTest::newRow("a sign") << "-"
                            << "'-' ist kein gültiger Integerwert.";
}

// A field that holds no digit: the check shows the error box (caption
// "Tessaro", stop icon, OK) and stops; what it did stays done, the stopwatch
// runs on behind the box, and the same check fails the same way again.
void ProgramTest::errorBox()
{
    QFETCH(QString, fieldText);
    QFETCH(QString, text);
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);
    TypeInto(window.ComboBox1, fieldText);
    QCOMPARE(window.ComboBox1->currentText(), fieldText);

    BoxCloser closer(&window);
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    QCOMPARE(closer.seen.size(), std::size_t{1});
    const BoxSeen& box = closer.seen[0];
    QCOMPARE(box.title, QStringLiteral("Tessaro"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.stopwatchRan);

    QVERIFY(window.isVisible());
    QVERIFY(!window.ComboBox1->isEnabled());
    QVERIFY(window.Button1->isEnabled());
    QVERIFY(!window.Button2->isEnabled());
    QVERIFY(!window.Button7->isEnabled());
    QVERIFY(!window.Button9->isEnabled());
    QVERIFY(window.Timer2->isActive());
    for (int n = 1; n <= RowCount * PositionCount; ++n) {  // no row's result told to a screen reader
        QVERIFY(window.widget(ComboBox(n))->accessibleDescription().isEmpty());
    }

    BoxCloser again(&window);
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    QCOMPARE(again.seen.size(), std::size_t{1});
    QCOMPARE(again.seen[0].text, text);
}

void ProgramTest::errorBoundary_data()
{
    QTest::addColumn<QString>("thrown");  // what the handler throws
    QTest::addColumn<QString>("text");    // what the box says
    QTest::newRow("our error") << "EFCreateError"
                               << "Datei /x/Kolvane.log kann nicht erstellt werden.";
    QTest::newRow("a standard exception") << "std::runtime_error"
                                          << "Kein Speicher mehr frei.";
    QTest::newRow("anything else") << "int"
                                   << "Unbekannter Fehler.";
}

// Whatever a handler throws comes out as the error box's text (or, unattended,
// one line on standard error), and nothing leaves the boundary.
void ProgramTest::errorBoundary()
{
    QFETCH(QString, thrown);
    QFETCH(QString, text);
    const auto handler = [&thrown] {
        if (thrown == QLatin1String("EFCreateError")) {
            throw EFCreateError("Datei /x/Kolvane.log kann nicht erstellt werden");
        } else if (thrown == QLatin1String("std::runtime_error")) {
            throw std::runtime_error("Kein Speicher mehr frei");
        } else {
            throw 42;
        }
    };

    BoxCloser closer(nullptr);
    RunHandler(nullptr, handler);
    QCOMPARE(closer.seen.size(), std::size_t{1});
    QCOMPARE(closer.seen[0].title, QStringLiteral("Tessaro"));
    QCOMPARE(closer.seen[0].text, text);

    StderrCapture errors;
    RunUnattended(handler);
    QCOMPARE(errors.Lines(QStringLiteral("Tessaro")), QStringList{QStringLiteral("Tessaro: ") + text});
}

void ProgramTest::errorBoxWithinTheScreen_data()
{
    QTest::addColumn<QString>("folder");  // the log's folder in the message
    QTest::newRow("an ordinary path") << "/home/jürgen/.local/share/Marlwick";
    QTest::newRow("one name of 4,200 letters") << QStringLiteral("/") + QString(4200, u'a');
    QTest::newRow("4,200 characters in short folders") << QStringLiteral("/ordner").repeated(600);
}

// An error box with a very long path stays within the screen and shows the
// whole message, nothing cut off and all of it selectable.
void ProgramTest::errorBoxWithinTheScreen()
{
    QFETCH(QString, folder);
    const QString text = QStringLiteral("Datei %1/Kolvane.log kann nicht erstellt werden.").arg(folder);
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);

    BoxCloser closer(&window);
    ShowErrorBox(&window, text.toStdString());
    QCOMPARE(closer.seen.size(), std::size_t{1});
    const BoxSeen& box = closer.seen[0];
    QVERIFY2(box.screen.contains(box.frame), qPrintable(QStringLiteral("the box at %1,%2 %3x%4")
                                                            .arg(box.frame.x())
                                                            .arg(box.frame.y())
                                                            .arg(box.frame.width())
                                                            .arg(box.frame.height())));
    QCOMPARE(box.text, text);
    QCOMPARE(box.shown, text);
    QVERIFY(!box.cutOff);
    QVERIFY(box.selectable);
}

// -------------------------------------------------------------- closing

void ProgramTest::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("gameFinished");
    QTest::addColumn<QStringList>("messages");

    const QStringList endOnly{Start, End};
    const QStringList withSummary{Start, OneEasyWin, End};
    QTest::newRow("ENDE, no game finished") << "ENDE" << false << endOnly;
    QTest::newRow("ENDE after a won game") << "ENDE" << true << withSummary;
    QTest::newRow("close box") << "close box" << true << withSummary;
    QTest::newRow("close()") << "close()" << false << endOnly;
#ifndef _WIN32
    QTest::newRow("SIGTERM") << "SIGTERM" << true << withSummary;
    QTest::newRow("SIGINT") << "SIGINT" << false << endOnly;
    QTest::newRow("SIGHUP") << "SIGHUP" << true << withSummary;
#endif
    QTest::newRow("session end") << "session end" << true << withSummary;
    QTest::newRow("application told to quit") << "quit" << true << withSummary;
}

// Every way of ending the program runs the close query once: the summary
// after a finished game, then the end line; closing again writes nothing.
void ProgramTest::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, gameFinished);
    QFETCH(QStringList, messages);

    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ProgramEnd end(window, [&window] { window.CloseUnattended(); });
    ShowAndActivate(window);
    if (gameFinished) {
        WinInRowOne(window);
    }

    if (how == QLatin1String("ENDE")) {
        QTest::mouseClick(window.Button6, Qt::LeftButton);
    } else if (how == QLatin1String("close box")) {
        window.windowHandle()->close();  // the window system's close request
    } else if (how == QLatin1String("close()")) {
        window.close();
    } else if (how.startsWith(QLatin1String("SIG"))) {
        // As in the program, the signal arrives while its event loop runs,
        // and ends that loop.
        QTimer::singleShot(0, [how] { RaiseNamed(how); });
        QCOMPARE(QCoreApplication::exec(), 0);
    } else if (how == QLatin1String("session end")) {
        QTimer::singleShot(0, [&end] { end.EndNow(); });
        QCOMPARE(QCoreApplication::exec(), 0);
    } else if (how == QLatin1String("quit")) {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), WaitBound);
    QCOMPARE(logMessages(), messages);

    // A further close request, however it comes, writes nothing more.
    QCloseEvent again;
    QApplication::sendEvent(&window, &again);
    QVERIFY(again.isAccepted());
    QCOMPARE(logMessages(), messages);
}

// A failed write in the close query shows the error box, and the program
// still closes. The summary fails first, so the end line is not tried: one box.
void ProgramTest::closingWhenTheLogCannotBeWritten()
{
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ShowAndActivate(window);
    WinInRowOne(window);
    QVERIFY(QDir(logFolder()).removeRecursively());

    BoxCloser closer(&window);
    QTest::mouseClick(window.Button6, Qt::LeftButton);
    QCOMPARE(closer.seen.size(), std::size_t{1});
    QCOMPARE(closer.seen[0].text, QStringLiteral("Datei %1 kann nicht erstellt werden.").arg(logFile()));
    QVERIFY(!window.isVisible());
    QVERIFY(!QFile::exists(logFile()));
}

void ProgramTest::endingUnattended_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("boxOpen");  // an error box is open when the end comes
#ifndef _WIN32
    QTest::newRow("SIGTERM") << "SIGTERM" << false;
    QTest::newRow("SIGTERM, a box open") << "SIGTERM" << true;
    QTest::newRow("SIGHUP, a box open") << "SIGHUP" << true;
#endif
    QTest::newRow("session end") << "session end" << false;
    QTest::newRow("session end, a box open") << "session end" << true;
}

// Told to end from outside while the log cannot be written, the program
// waits on no box: the failed line is reported on standard error, the
// window closes and the event loop ends, also when an error box was open as
// the end came.
void ProgramTest::endingUnattended()
{
    QFETCH(QString, how);
    QFETCH(bool, boxOpen);
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    ProgramEnd end(window, [&window] { window.CloseUnattended(); });
    ShowAndActivate(window);
    WinInRowOne(window);
    QVERIFY(QDir(logFolder()).removeRecursively());

    const auto endNow = [&how, &end] {
        if (how.startsWith(QLatin1String("SIG"))) {
            RaiseNamed(how);
        } else {
            end.EndNow();
        }
    };
    const QString openBox = QStringLiteral("Stream-Write-Fehler.");
    BoxCloser closer(&window, openBox);
    StderrCapture errors;
    QTimer::singleShot(0, [&] {
        if (boxOpen) {
            QTimer::singleShot(0, endNow);
            ShowErrorBox(&window, "Stream-Write-Fehler");
        } else {
            endNow();
        }
    });
    QCOMPARE(QCoreApplication::exec(), 0);

    QCOMPARE(closer.seen.size(), std::size_t{0});
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!window.isVisible());
    QCOMPARE(errors.Lines(QStringLiteral("Tessaro: ")),
             QStringList{QStringLiteral("Tessaro: Datei %1 kann nicht erstellt werden.").arg(logFile())});
}

#ifndef _WIN32
// Under nohup SIGHUP is ignored from the start, and stays so; the signals
// the program does handle get their earlier handlers back at its end.
void ProgramTest::ignoredSignalsStayIgnored()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction hupBefore {};
    struct sigaction termBefore {};
    QCOMPARE(sigaction(SIGHUP, &ignore, &hupBefore), 0);
    QCOMPARE(sigaction(SIGTERM, nullptr, &termBefore), 0);

    const auto handlerOf = [](int signal) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        return now.sa_handler;
    };
    {
        TfmZahl window(appDataFolder(), [] { return FixedSecond; });
        ProgramEnd end(window, [&window] { window.CloseUnattended(); });
        ShowAndActivate(window);
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        QVERIFY(handlerOf(SIGTERM) != termBefore.sa_handler);
        QCOMPARE(raise(SIGHUP), 0);
        QCoreApplication::processEvents();
        QVERIFY(window.isVisible());
    }
    QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
    QVERIFY(handlerOf(SIGTERM) == termBefore.sa_handler);
    QCOMPARE(logMessages(), QStringList{Start});
    sigaction(SIGHUP, &hupBefore, nullptr);
}
#endif

// ---------------------------------------------------------- Qt's texts

void ProgramTest::qtTextsInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("selectAll");
    QTest::newRow("German") << "de_DE" << true << "&Rückgängig"
                            << "Alles auswählen";
    QTest::newRow("Austrian German") << "de_AT" << true << "&Rückgängig"
                                     << "Alles auswählen";
    QTest::newRow("English: Qt's own texts") << "en_US" << false << "&Undo"
                                             << "Select All";
}

// A digit field's context menu speaks the user's language.
void ProgramTest::qtTextsInTheUsersLanguage()
{
    QFETCH(QString, locale);
    QFETCH(bool, loaded);
    QFETCH(QString, undo);
    QFETCH(QString, selectAll);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    QTranslator qtTexts;
    QCOMPARE(LoadQtTranslations(qtTexts), loaded);
    QLocale::setDefault(before);

    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    std::unique_ptr<QMenu> menu(window.ComboBox1->lineEdit()->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << action->text().section(u'\t', 0, 0);
    }
    QCOMPARE(texts.first(), undo);
    QCOMPARE(texts.last(), selectAll);
}

// ---------------------------------------------------------------- icon

void ProgramTest::programIcon_data()
{
    QTest::addColumn<QSize>("asked");      // in device-independent pixels
    QTest::addColumn<qreal>("ratio");      // device pixel ratio
    QTest::addColumn<int>("side");         // of the pixmap, in pixels
    QTest::addColumn<QString>("drawing");  // the file it equals, if any

    for (int side : ProgramIconSizes) {
        QTest::addRow("%d px", side) << QSize(side, side) << 1.0 << side << QStringLiteral("quirindo-%1.png").arg(side);
    }
    QTest::newRow("32 px at a ratio of 2") << QSize(32, 32) << 2.0 << 64 << QStringLiteral("quirindo-64.png");
    QTest::newRow("128 px at a ratio of 2") << QSize(128, 128) << 2.0 << 256 << QStringLiteral("quirindo-256.png");
    QTest::newRow("between two drawings") << QSize(40, 40) << 1.0 << 40 << QString();
    QTest::newRow("above the largest drawing") << QSize(512, 512) << 1.0 << 256 << QStringLiteral("quirindo-256.png");
    QTest::newRow("not square") << QSize(48, 20) << 1.0 << 20 << QString();
}

// The icon offers every drawn size, 16 to 256 pixels, and gives each as
// drawn; other sizes come from the next larger drawing, never enlarged.
void ProgramTest::programIcon()
{
    QFETCH(QSize, asked);
    QFETCH(qreal, ratio);
    QFETCH(int, side);
    QFETCH(QString, drawing);
    const QIcon icon = ProgramIcon();
    QList<QSize> available = icon.availableSizes();
    std::sort(available.begin(), available.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(available,
             (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));

    const QPixmap pixmap = icon.pixmap(asked, ratio);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    QCOMPARE(image.size(), QSize(side, side));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);  // the corners are transparent
    if (!drawing.isEmpty()) {
        QCOMPARE(image,
                 QImage(QStringLiteral(QUIRINDO_ASSETS "/icon/") + drawing).convertToFormat(QImage::Format_ARGB32));
    }
}

// The program's icon reaches its windows once the main window has drawn its
// first frame, and not before: the X11 plug-in reads every size at once.
void ProgramTest::iconAfterFirstFrame()
{
    QApplication::setWindowIcon(QIcon());
    TfmZahl window(appDataFolder(), [] { return FixedSecond; });
    SetProgramIconAfterFirstFrame(window);
    QCoreApplication::processEvents();
    QVERIFY(QApplication::windowIcon().isNull());

    ShowAndActivate(window);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::windowIcon().isNull(), WaitBound);
    QCOMPARE(QApplication::windowIcon().availableSizes().size(), 8);
    QCOMPARE(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    QVERIFY(window.windowHandle() && !window.windowHandle()->icon().isNull());
}

QTEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
