// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/WindowDriving.h"

#include "game/Controls.h"
#include "ui/TfmZahl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace quirindo::testing {

void ShowAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    // On failure QVERIFY returns from this function only; the calling test runs on.
    QVERIFY(QTest::qWaitForWindowActive(&window, WaitBound));
}

void TypeInto(QComboBox* field, const QString& text)
{
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    // The click may leave the cursor before the digit. Backspace then removes one character, so
    // the field must hold no more than one.
    QTest::keyClick(field->lineEdit(), Qt::Key_End);
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void TypeGuess(TfmZahl& window, int k, const QString& guess)
{
    for (int position = 0; position < PositionCount; ++position) {
        auto* field = static_cast<QComboBox*>(window.widget(Row(k).fields[position]));
        const QString digit = guess.mid(position, 1);
        TypeInto(field, digit);
        // A mismatch returns at once, leaving the fields to the right untouched.
        QCOMPARE(field->currentText(), digit);
    }
}

}  // namespace quirindo::testing
