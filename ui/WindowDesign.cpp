// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowDesign.h"

#include "ui/BevelPanel.h"
#include "ui/StopwatchDisplay.h"
#include "ui/TfmZahl.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <memory>
#include <type_traits>

namespace quirindo {

namespace {

// Creates the control of the member's type and stores it in the member.
template <auto Member>
QObject* Make(TfmZahl& window, QWidget* parent)
{
    using Control = std::remove_pointer_t<std::remove_reference_t<decltype(window.*Member)>>;
    Control* control = nullptr;
    if constexpr (std::is_same_v<Control, QTimer>) {
        control = new QTimer(&window);
    } else {
        control = new Control(parent);
    }
    window.*Member = control;
    return control;
}

constexpr bool Shown = true;
constexpr bool Hidden = false;
constexpr int NoTab = -1;
constexpr int OnWindow = 0;
using P = Picture;
using F = FontRole;
using I = Input;
using A = QAccessible;

}  // namespace

// The id of a control and the maker of its member, e.g. C(Button, 5).
#define C(kind, n) kind(n), &Make<&TfmZahl::kind##n>

// clang-format off
const std::array<ControlDesign, ControlCount> WindowDesign = {{
//   control          parent    left  top  width height text         picture          font            visible enabled     tab    handler                  interval  role
    {C(Image, 26),    OnWindow,   0,   0,  617, 489, "",          P::Loss,         F::None,        Hidden, I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 27),    OnWindow,   0,   0,  617, 489, "",          P::Legend,       F::None,        Hidden, I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 25),    OnWindow,   0,   0,  617, 489, "",          P::Win,          F::None,        Hidden, I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Label, 2),     OnWindow, 152, 448,   34,  15, "Label2",    P::None,         F::Window,      Hidden, I::None,     NoTab, nullptr,                 0, A::StaticText},
    {C(Label, 3),     OnWindow, 200, 448,   34,  15, "Label3",    P::None,         F::Window,      Hidden, I::None,     NoTab, nullptr,                 0, A::StaticText},
    {C(Label, 4),     OnWindow, 376, 448,   34,  15, "Label4",    P::None,         F::Window,      Hidden, I::None,     NoTab, nullptr,                 0, A::StaticText},
    {C(Label, 5),     OnWindow, 432, 448,   34,  15, "Label5",    P::None,         F::Window,      Hidden, I::None,     NoTab, nullptr,                 0, A::StaticText},
    {C(Label, 6),     OnWindow,   8,   8,  601,  49, "Quirindo",  P::None,         F::Heading,     Shown,  I::None,     NoTab, nullptr,                 0, A::Heading   },
    {C(Image, 21),    OnWindow,   8,  16,   49,  41, "",          P::QuestionMark, F::None,        Hidden, I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 22),    OnWindow,  56,  16,   57,  41, "",          P::LightBulb,    F::None,        Hidden, I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 23),    OnWindow, 448,  16,   41,  41, "",          P::RedCross,     F::None,        Hidden, I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 24),    OnWindow, 496,  16,   41,  41, "",          P::OkDisc,       F::None,        Hidden, I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 28),    OnWindow,   8,  72,  601, 137, "",          P::Cover,        F::None,        Hidden, I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Button, 5),    OnWindow, 247,  71,  121,  65, "Prüfung 5", P::None,         F::Button,      Shown,  I::Disabled, 28,    &TfmZahl::Button5Click,  0, A::Button    },
    {C(Panel, 9),     OnWindow,   7,  73,  233,  65, "",          P::None,         F::Heading,     Shown,  I::Enabled,  33,    nullptr,                 0, A::Client    },
    {C(Panel, 7),     OnWindow,   7, 145,  233,  65, "",          P::None,         F::None,        Shown,  I::Enabled,  26,    nullptr,                 0, A::Client    },
    {C(Panel, 5),     OnWindow,   7, 217,  233,  65, "",          P::None,         F::None,        Shown,  I::Enabled,  19,    nullptr,                 0, A::Client    },
    {C(Panel, 4),     OnWindow, 375, 288,  233,  64, "",          P::None,         F::None,        Shown,  I::Enabled,  13,    nullptr,                 0, A::Client    },
    {C(Image, 5),     4,          4,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 6),     4,         60,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 7),     4,        116,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 8),     4,        172,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Panel, 3),     OnWindow,   7, 289,  233,  65, "",          P::None,         F::None,        Shown,  I::Enabled,  12,    nullptr,                 0, A::Client    },
    {C(ComboBox, 8),  OnWindow, 183, 295,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  11,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 7),  OnWindow, 127, 295,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  10,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 6),  OnWindow,  71, 295,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,   9,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 5),  OnWindow,  15, 295,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,   8,    nullptr,                 0, A::ComboBox  },
    {C(Button, 2),    OnWindow, 247, 287,  121,  65, "Prüfung 2", P::None,         F::Button,      Shown,  I::Disabled,  7,    &TfmZahl::Button2Click,  0, A::Button    },
    {C(Panel, 1),     OnWindow,   7, 361,  233,  65, "",          P::None,         F::None,        Shown,  I::Enabled,   5,    nullptr,                 0, A::Client    },
    {C(Button, 1),    OnWindow, 247, 359,  121,  65, "Prüfung 1", P::None,         F::Button,      Shown,  I::Enabled,   0,    &TfmZahl::Button1Click,  0, A::Button    },
    {C(ComboBox, 1),  OnWindow,  15, 367,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,   1,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 2),  OnWindow,  71, 367,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,   2,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 3),  OnWindow, 127, 367,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,   3,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 4),  OnWindow, 183, 367,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,   4,    nullptr,                 0, A::ComboBox  },
    {C(Panel, 2),     OnWindow, 375, 360,  233,  64, "",          P::None,         F::None,        Shown,  I::Enabled,   6,    nullptr,                 0, A::Client    },
    {C(Image, 1),     2,          4,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 2),     2,         60,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 3),     2,        116,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 4),     2,        172,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Button, 3),    OnWindow, 247, 215,  121,  65, "Prüfung 3", P::None,         F::Button,      Shown,  I::Disabled, 14,    &TfmZahl::Button3Click,  0, A::Button    },
    {C(ComboBox, 9),  OnWindow,  15, 223,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  15,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 10), OnWindow,  71, 223,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  16,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 11), OnWindow, 127, 223,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  17,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 12), OnWindow, 183, 223,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  18,    nullptr,                 0, A::ComboBox  },
    {C(Panel, 6),     OnWindow, 375, 216,  233,  64, "",          P::None,         F::None,        Shown,  I::Enabled,  20,    nullptr,                 0, A::Client    },
    {C(Image, 9),     6,          4,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 10),    6,         60,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 11),    6,        116,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 12),    6,        172,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Button, 4),    OnWindow, 247, 143,  121,  65, "Prüfung 4", P::None,         F::Button,      Shown,  I::Disabled, 21,    &TfmZahl::Button4Click,  0, A::Button    },
    {C(ComboBox, 13), OnWindow,  15, 151,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  22,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 14), OnWindow,  71, 151,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  23,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 15), OnWindow, 127, 151,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  24,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 16), OnWindow, 183, 151,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  25,    nullptr,                 0, A::ComboBox  },
    {C(Panel, 8),     OnWindow, 375, 144,  233,  64, "",          P::None,         F::None,        Shown,  I::Enabled,  27,    nullptr,                 0, A::Client    },
    {C(Image, 13),    8,          4,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 14),    8,         60,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 15),    8,        116,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 16),    8,        172,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(ComboBox, 17), OnWindow,  15,  79,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  29,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 18), OnWindow,  71,  79,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  30,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 19), OnWindow, 127,  79,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  31,    nullptr,                 0, A::ComboBox  },
    {C(ComboBox, 20), OnWindow, 183,  79,   52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,  32,    nullptr,                 0, A::ComboBox  },
    {C(Panel, 10),    OnWindow, 375,  72,  233,  64, "",          P::None,         F::None,        Shown,  I::Enabled,  34,    nullptr,                 0, A::Client    },
    {C(Image, 17),    10,         4,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 18),    10,        60,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 19),    10,       116,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Image, 20),    10,       172,   5,   50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab, nullptr,                 0, A::Graphic   },
    {C(Button, 6),    OnWindow, 472, 432,  137,  49, "ENDE",      P::None,         F::Button,      Shown,  I::Enabled,  35,    &TfmZahl::Button6Click,  0, A::Button    },
    {C(Button, 7),    OnWindow,   7, 430,  137,  49, "Neustart",  P::None,         F::Button,      Shown,  I::Disabled, 36,    &TfmZahl::Button7Click,  0, A::Button    },
    {C(StaticText, 1), OnWindow, 148, 430, 113,  49, "8888",      P::None,         F::Secret,      Hidden, I::Enabled,  37,    nullptr,                 0, A::StaticText},
    {C(Button, 8),    OnWindow, 544,   8,   65,  33, "Hilfe",     P::None,         F::SmallButton, Shown,  I::Enabled,  38,    &TfmZahl::Button8Click,  0, A::Button    },
    {C(StaticText, 2), OnWindow, 264, 430, 201,  49, "0,00 s",    P::None,         F::Heading,     Shown,  I::Enabled,  39,    nullptr,                 0, A::StatusBar },
    {C(Button, 9),    OnWindow,   8,   8,   65,  33, "Schwer",    P::None,         F::SmallButton, Shown,  I::Enabled,  40,    &TfmZahl::Button9Click,  0, A::Button    },
    {C(Timer, 1),     OnWindow,   0,   0,    0,   0, "",          P::None,         F::None,        Hidden, I::Disabled, NoTab, &TfmZahl::Timer1Timer, 3000, A::NoRole    },
    {C(Timer, 2),     OnWindow,   0,   0,    0,   0, "",          P::None,         F::None,        Hidden, I::Disabled, NoTab, &TfmZahl::Timer2Timer,   10, A::NoRole    },
}};
// clang-format on

#undef C

QString WindowCaption() { return QStringLiteral("Quirindo") + QString(105, u' ') + QStringLiteral("Marlwick"); }

QFont DesignFont(FontRole role)
{
    static const QStringList comic = {QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")};
    static const QStringList arial = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
    struct Row {
        const QStringList* families;
        int pixelHeight;  // character height without internal leading
        bool bold;
    };
    Row row{&comic, 11, false};
    switch (role) {
    case FontRole::None:
    case FontRole::Window: row = {&comic, 11, false}; break;
    case FontRole::Heading:
    case FontRole::Secret: row = {&comic, 37, true}; break;
    case FontRole::Button: row = {&comic, 21, true}; break;
    case FontRole::SmallButton: row = {&comic, 13, true}; break;
    case FontRole::Digit: row = {&arial, 37, true}; break;
    }
    QFont font;
    font.setFamilies(*row.families);
    font.setPixelSize(row.pixelHeight);
    font.setBold(row.bold);
    return font;
}

QColor DesignColour(FontRole role)
{
    switch (role) {
    case FontRole::Heading:
    case FontRole::Digit: return QColor(0, 0, 255);   // clBlue
    case FontRole::Secret: return QColor(255, 0, 0);  // clRed
    case FontRole::None:
    case FontRole::Window:
    case FontRole::Button:
    case FontRole::SmallButton: break;
    }
    return {};  // clWindowText: the palette's own
}

void ApplyDesignFont(QWidget& widget, FontRole role)
{
    widget.setFont(DesignFont(role));
    const QColor colour = DesignColour(role);
    if (!colour.isValid()) {
        return;  // clWindowText: the palette's own
    }
    QPalette palette = widget.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text}) {
            palette.setColor(group, text, colour);
        }
    }
    widget.setPalette(palette);
}

QPalette DesignPalette()
{
    // Fusion's palette is fixed in Qt, whatever the desktop says.
    static const QPalette palette = [] {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette colours = fusion->standardPalette();
        colours.setColor(QPalette::Window, colours.color(QPalette::Button));  // clBtnFace
        return colours;
    }();
    return palette;
}

QString PicturePath(Picture picture)
{
    switch (picture) {
    case Picture::None: break;
    case Picture::QuestionMark: return QStringLiteral(":/pictures/question-mark.bmp");
    case Picture::LightBulb: return QStringLiteral(":/pictures/light-bulb.bmp");
    case Picture::RedCross: return QStringLiteral(":/pictures/red-cross.bmp");
    case Picture::OkDisc: return QStringLiteral(":/pictures/ok-disc.bmp");
    case Picture::Win: return QStringLiteral(":/pictures/win.jpg");
    case Picture::Loss: return QStringLiteral(":/pictures/loss.jpg");
    case Picture::Legend: return QStringLiteral(":/pictures/legend.jpg");
    case Picture::Cover: return QStringLiteral(":/pictures/cover.bmp");
    }
    return {};
}

QPixmap LoadPicture(Picture picture, qreal devicePixelRatio)
{
    const QString path = PicturePath(picture);
    if (devicePixelRatio <= 1.0) {
        return QPixmap(path);
    }
    const QPixmap twice(QString(path).insert(path.lastIndexOf(u'.'), QStringLiteral("@2x")));
    if (qFuzzyCompare(devicePixelRatio, twice.devicePixelRatio())) {
        return twice;
    }
    QPixmap scaled = twice.scaled((twice.deviceIndependentSize() * devicePixelRatio).toSize(), Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatio);
    return scaled;
}

void LoadEmbeddedFonts()
{
    static const bool loaded = [] {
        // The embedded files are the very faces a Debian system installs
        // (fonts-comic-neue, fonts-liberation2). Registering a face the
        // system already has loads it a second time: its whole file is
        // read, parsed and held in memory again, for nothing.
        struct EmbeddedFace {
            const char* file;
            const char* family;
            const char* style;
        };
        for (const EmbeddedFace& face : {EmbeddedFace{":/fonts/ComicNeue-Regular.otf", "Comic Neue", "Regular"},
                                         EmbeddedFace{":/fonts/ComicNeue-Bold.otf", "Comic Neue", "Bold"},
                                         EmbeddedFace{":/fonts/LiberationSans-Bold.ttf", "Liberation Sans", "Bold"}}) {
            if (!QFontDatabase::styles(QString::fromUtf8(face.family)).contains(QString::fromUtf8(face.style))) {
                QFontDatabase::addApplicationFont(QString::fromUtf8(face.file));
            }
        }
        return true;
    }();
    (void)loaded;
}

}  // namespace quirindo
