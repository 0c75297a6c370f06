// SPDX-License-Identifier: GPL-3.0-or-later
// DigitFields: how the digit fields (ComboBox1-ComboBox20) are made, for
// the main window and for the benchmark's window of its controls alone.
#pragma once

#include <QCompleter>
#include <QString>

class QComboBox;
class QFont;

namespace quirindo {

class DigitFields {
public:
    // Makes `field`, a new QComboBox, an editable drop-down of the digits
    // "0" to "9", in this order, showing `text` in `font`: it takes one
    // typed character of any kind, or none, never adds what is typed to its
    // list, completes nothing and shows eight items at a time. The field's
    // colours are the caller's to set, after.
    void SetUp(QComboBox& field, const QString& text, const QFont& font);

private:
    // QComboBox builds a completer over its items for any line edit that
    // comes without one, as QComboBox::setEditable does for every field, and
    // the field would only have it removed: a digit completes nothing. Each
    // line edit comes with this one, which has no model, and gives it back.
    QCompleter lent_;
};

}  // namespace quirindo
