// SPDX-License-Identifier: GPL-3.0-or-later
// controls_window: the game window's controls and nothing else. The 74
// widgets of the window's design table (buttons, editable digit fields,
// panels, labels, framed texts) with their places, texts and fonts, set up
// by the window's own code where that is more than a call (the digit fields,
// the fonts and their colours, the stopwatch's display): no pictures, no
// embedded fonts, no icon, no game, no log. Between the bare window (the
// toolkit's floor) and the game, it shows how much of the game's start-up
// is the toolkit's cost for this many controls and how much is the game's
// own work.
#include "ui/BevelPanel.h"
#include "ui/DigitFields.h"
#include "ui/StopwatchDisplay.h"
#include "ui/WindowDesign.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <map>

using namespace quirindo;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(ClientWidth, ClientHeight);
    window.setWindowTitle(WindowCaption());
    window.setFont(DesignFont(FontRole::Window));

    std::map<int, QWidget*> panels;  // Panel<n>, the parents of the marks
    DigitFields digitFields;
    for (const ControlDesign& design : WindowDesign) {
        QWidget* parent = design.parentPanel != 0 ? panels.at(design.parentPanel) : &window;
        const QString text = QString::fromUtf8(design.text);
        QWidget* widget = nullptr;
        switch (design.id.kind) {
        case ControlKind::Button: widget = new QPushButton(text, parent); break;
        case ControlKind::ComboBox: {
            auto* field = new QComboBox(parent);
            digitFields.SetUp(*field, text, DesignFont(design.font));
            widget = field;
            break;
        }
        case ControlKind::Panel:
            widget = new BevelPanel(parent);
            panels[design.id.number] = widget;
            break;
        case ControlKind::StaticText:
            if (design.id == StaticText(2)) {
                auto* display = new StopwatchDisplay(parent);
                display->setText(text);
                widget = display;
            } else {
                auto* label = new QLabel(text, parent);
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                widget = label;
            }
            break;
        case ControlKind::Image:
        case ControlKind::Label: widget = new QLabel(text, parent); break;
        case ControlKind::Timer: continue;
        }
        const int offset = design.parentPanel != 0 ? BevelPanel::InnerOffset : 0;
        widget->setGeometry(design.left + offset, design.top + offset, design.width, design.height);
        if (design.font != FontRole::None) {
            ApplyDesignFont(*widget, design.font);
        }
        widget->setEnabled(design.input != Input::Disabled);
        widget->setVisible(design.visible);
        if (design.id == Button(1)) {
            widget->setFocus();  // as in the game: no caret blinks in a digit field
        }
    }

    window.show();
    return app.exec();
}
