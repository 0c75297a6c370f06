// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DigitFields.h"

#include <QComboBox>
#include <QLineEdit>

namespace quirindo {

void DigitFields::SetUp(QComboBox& field, const QString& text, const QFont& font)
{
    // The line edit has its font before it joins the field, and the field
    // has its font only once it is editable: a field that gets a font makes
    // its list at once, and while it is not editable, in the look of a menu
    // (the look of fields that cannot be typed into).
    auto* edit = new QLineEdit;
    edit->setFont(font);
    edit->setMaxLength(1);       // one character of any kind, or none
    edit->setCompleter(&lent_);  // so that the field makes no completer of its own
    field.setLineEdit(edit);
    edit->setCompleter(nullptr);
    field.setFont(font);

    for (char digit = '0'; digit <= '9'; ++digit) {
        field.addItem(QString(QChar(digit)));
    }
    field.setInsertPolicy(QComboBox::NoInsert);  // Return never adds the typed text
    field.setMaxVisibleItems(8);
    field.setCurrentIndex(field.findText(text));
}

}  // namespace quirindo
