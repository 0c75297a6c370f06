// SPDX-License-Identifier: GPL-3.0-or-later
// bare_window: the toolkit's floor for the start-up figures. One fixed
// 616 x 487 QWidget holding one QLabel, nothing else: what any Qt Widgets
// program of the game's window size costs at least.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(616, 487);
    QLabel label(QStringLiteral("Quirindo"), &window);
    label.move(8, 8);
    window.show();
    return app.exec();
}
