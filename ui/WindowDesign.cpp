// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowDesign.h"

#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cassert>
#include <memory>

namespace quirindo {

namespace {

// The short names from here to the aliases below exist for the table: they keep each row on one
// line with its columns aligned, so that neighbouring rows can be compared at a glance. Shown and
// Hidden fill the visible column, which holds the state a control starts in.
constexpr bool Shown = true;
constexpr bool Hidden = false;
// The windowed controls take the positions 0 to 40 in the table without a gap or a repeat, so -1
// can never be mistaken for one. A new windowed control needs a position of its own; pictures,
// labels and timers keep this value.
constexpr int NoTab = -1;
// Zero is free for the window because the parent column otherwise holds a panel's number, and
// those start at 1. A row with parent 4, such as Image(5) at 4, 5, is placed inside Panel(4),
// which itself sits at 375, 288 on the window.
constexpr int OnWindow = 0;
using P = Picture;
using F = FontRole;
using I = Input;
using A = QAccessible;

}  // namespace

// clang-format off
const std::array<ControlDesign, ControlCount> WindowDesign = {{
//   control        parent    left  top width height text         picture          font            visible enabled         tab interval role
    {Image(26),     OnWindow,   0,   0, 617, 489, "",          P::Loss,         F::None,        Hidden, I::None,     NoTab,    0, A::Graphic   },
    {Image(27),     OnWindow,   0,   0, 617, 489, "",          P::Legend,       F::None,        Hidden, I::None,     NoTab,    0, A::Graphic   },
    {Image(25),     OnWindow,   0,   0, 617, 489, "",          P::Win,          F::None,        Hidden, I::None,     NoTab,    0, A::Graphic   },
    {Label(2),      OnWindow, 152, 448,  34,  15, "Label2",    P::None,         F::Window,      Hidden, I::None,     NoTab,    0, A::StaticText},
    {Label(3),      OnWindow, 200, 448,  34,  15, "Label3",    P::None,         F::Window,      Hidden, I::None,     NoTab,    0, A::StaticText},
    {Label(4),      OnWindow, 376, 448,  34,  15, "Label4",    P::None,         F::Window,      Hidden, I::None,     NoTab,    0, A::StaticText},
    {Label(5),      OnWindow, 432, 448,  34,  15, "Label5",    P::None,         F::Window,      Hidden, I::None,     NoTab,    0, A::StaticText},
    {Label(6),      OnWindow,   8,   8, 601,  49, "Quirindo",  P::None,         F::Heading,     Shown,  I::None,     NoTab,    0, A::Heading   },
    {Image(21),     OnWindow,   8,  16,  49,  41, "",          P::QuestionMark, F::None,        Hidden, I::None,     NoTab,    0, A::Graphic   },
    {Image(22),     OnWindow,  56,  16,  57,  41, "",          P::LightBulb,    F::None,        Hidden, I::None,     NoTab,    0, A::Graphic   },
    {Image(23),     OnWindow, 448,  16,  41,  41, "",          P::RedCross,     F::None,        Hidden, I::None,     NoTab,    0, A::Graphic   },
    {Image(24),     OnWindow, 496,  16,  41,  41, "",          P::OkDisc,       F::None,        Hidden, I::None,     NoTab,    0, A::Graphic   },
    {Image(28),     OnWindow,   8,  72, 601, 137, "",          P::Cover,        F::None,        Hidden, I::None,     NoTab,    0, A::Graphic   },
    {Button(5),     OnWindow, 247,  71, 121,  65, "Prüfung 5", P::None,         F::Button,      Shown,  I::Disabled,    28,    0, A::Button    },
    {Panel(9),      OnWindow,   7,  73, 233,  65, "",          P::None,         F::Heading,     Shown,  I::Enabled,     33,    0, A::Client    },
    {Panel(7),      OnWindow,   7, 145, 233,  65, "",          P::None,         F::None,        Shown,  I::Enabled,     26,    0, A::Client    },
    {Panel(5),      OnWindow,   7, 217, 233,  65, "",          P::None,         F::None,        Shown,  I::Enabled,     19,    0, A::Client    },
    {Panel(4),      OnWindow, 375, 288, 233,  64, "",          P::None,         F::None,        Shown,  I::Enabled,     13,    0, A::Client    },
    {Image(5),      4,          4,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(6),      4,         60,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(7),      4,        116,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(8),      4,        172,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Panel(3),      OnWindow,   7, 289, 233,  65, "",          P::None,         F::None,        Shown,  I::Enabled,     12,    0, A::Client    },
    {ComboBox(8),   OnWindow, 183, 295,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     11,    0, A::ComboBox  },
    {ComboBox(7),   OnWindow, 127, 295,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     10,    0, A::ComboBox  },
    {ComboBox(6),   OnWindow,  71, 295,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,      9,    0, A::ComboBox  },
    {ComboBox(5),   OnWindow,  15, 295,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,      8,    0, A::ComboBox  },
    {Button(2),     OnWindow, 247, 287, 121,  65, "Prüfung 2", P::None,         F::Button,      Shown,  I::Disabled,     7,    0, A::Button    },
    {Panel(1),      OnWindow,   7, 361, 233,  65, "",          P::None,         F::None,        Shown,  I::Enabled,      5,    0, A::Client    },
    {Button(1),     OnWindow, 247, 359, 121,  65, "Prüfung 1", P::None,         F::Button,      Shown,  I::Enabled,      0,    0, A::Button    },
    {ComboBox(1),   OnWindow,  15, 367,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,      1,    0, A::ComboBox  },
    {ComboBox(2),   OnWindow,  71, 367,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,      2,    0, A::ComboBox  },
    {ComboBox(3),   OnWindow, 127, 367,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,      3,    0, A::ComboBox  },
    {ComboBox(4),   OnWindow, 183, 367,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,      4,    0, A::ComboBox  },
    {Panel(2),      OnWindow, 375, 360, 233,  64, "",          P::None,         F::None,        Shown,  I::Enabled,      6,    0, A::Client    },
    {Image(1),      2,          4,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(2),      2,         60,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(3),      2,        116,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(4),      2,        172,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Button(3),     OnWindow, 247, 215, 121,  65, "Prüfung 3", P::None,         F::Button,      Shown,  I::Disabled,    14,    0, A::Button    },
    {ComboBox(9),   OnWindow,  15, 223,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     15,    0, A::ComboBox  },
    {ComboBox(10),  OnWindow,  71, 223,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     16,    0, A::ComboBox  },
    {ComboBox(11),  OnWindow, 127, 223,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     17,    0, A::ComboBox  },
    {ComboBox(12),  OnWindow, 183, 223,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     18,    0, A::ComboBox  },
    {Panel(6),      OnWindow, 375, 216, 233,  64, "",          P::None,         F::None,        Shown,  I::Enabled,     20,    0, A::Client    },
    {Image(9),      6,          4,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(10),     6,         60,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(11),     6,        116,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(12),     6,        172,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Button(4),     OnWindow, 247, 143, 121,  65, "Prüfung 4", P::None,         F::Button,      Shown,  I::Disabled,    21,    0, A::Button    },
    {ComboBox(13),  OnWindow,  15, 151,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     22,    0, A::ComboBox  },
    {ComboBox(14),  OnWindow,  71, 151,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     23,    0, A::ComboBox  },
    {ComboBox(15),  OnWindow, 127, 151,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     24,    0, A::ComboBox  },
    {ComboBox(16),  OnWindow, 183, 151,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     25,    0, A::ComboBox  },
    {Panel(8),      OnWindow, 375, 144, 233,  64, "",          P::None,         F::None,        Shown,  I::Enabled,     27,    0, A::Client    },
    {Image(13),     8,          4,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(14),     8,         60,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(15),     8,        116,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(16),     8,        172,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {ComboBox(17),  OnWindow,  15,  79,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     29,    0, A::ComboBox  },
    {ComboBox(18),  OnWindow,  71,  79,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     30,    0, A::ComboBox  },
    {ComboBox(19),  OnWindow, 127,  79,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     31,    0, A::ComboBox  },
    {ComboBox(20),  OnWindow, 183,  79,  52,  52, "0",         P::None,         F::Digit,       Shown,  I::Enabled,     32,    0, A::ComboBox  },
    {Panel(10),     OnWindow, 375,  72, 233,  64, "",          P::None,         F::None,        Shown,  I::Enabled,     34,    0, A::Client    },
    {Image(17),     10,         4,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(18),     10,        60,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(19),     10,       116,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Image(20),     10,       172,   5,  50,  50, "",          P::QuestionMark, F::None,        Shown,  I::None,     NoTab,    0, A::Graphic   },
    {Button(6),     OnWindow, 472, 432, 137,  49, "ENDE",      P::None,         F::Button,      Shown,  I::Enabled,     35,    0, A::Button    },
    {Button(7),     OnWindow,   7, 430, 137,  49, "Neustart",  P::None,         F::Button,      Shown,  I::Disabled,    36,    0, A::Button    },
    {StaticText(1), OnWindow, 148, 430, 113,  49, "8888",      P::None,         F::Secret,      Hidden, I::Enabled,     37,    0, A::StaticText},
    {Button(8),     OnWindow, 544,   8,  65,  33, "Hilfe",     P::None,         F::SmallButton, Shown,  I::Enabled,     38,    0, A::Button    },
    {StaticText(2), OnWindow, 264, 430, 201,  49, "0,00 s",    P::None,         F::Heading,     Shown,  I::Enabled,     39,    0, A::StatusBar },
    {Button(9),     OnWindow,   8,   8,  65,  33, "Schwer",    P::None,         F::SmallButton, Shown,  I::Enabled,     40,    0, A::Button    },
    {Timer(1),      OnWindow,   0,   0,   0,   0, "",          P::None,         F::None,        Hidden, I::Disabled, NoTab, 3000, A::NoRole    },
    {Timer(2),      OnWindow,   0,   0,   0,   0, "",          P::None,         F::None,        Hidden, I::Disabled, NoTab,   10, A::NoRole    },
}};
// clang-format on

const ControlDesign& DesignOf(ControlId id)
{
    // A search by id rather than an index: the rows stand in creation order, which also decides
    // the stacking, so a row's place says nothing about its id. For example, Image(26) is the
    // first row and Button(1) comes after Panel(1). With 76 rows a linear scan is enough.
    const auto design =
        std::find_if(WindowDesign.begin(), WindowDesign.end(), [id](const ControlDesign& row) { return row.id == id; });
    // Precondition: the id has a row in the table. The check disappears when NDEBUG is defined, so
    // a control added to the ids must get its row here as well.
    assert(design != WindowDesign.end());
    // The reference points into the constant table, which lives as long as the program, so a
    // caller may keep it or its address.
    return *design;
}

// The caption is 121 characters long: 8 letters, 105 blanks and 8 letters. The blanks are part of
// the text, so anything that looks for the window by its title must match them too.
QString WindowCaption() { return QStringLiteral("Quirindo") + QString(105, u' ') + QStringLiteral("Marlwick"); }

// Picks a row of typeface, height and weight by role and turns it into a QFont. Colour is not part
// of a QFont, which is why DesignColour answers for it separately and ApplyDesignFont joins the
// two.
QFont DesignFont(FontRole role)
{
    // Both lists are static so that they are built once, on the first call, and so that the rows
    // below can refer to them by pointer without copying. Their order is the order of preference.
    static const QStringList comic = {QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")};
    static const QStringList arial = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
    struct Row {
        const QStringList* families;
        int pixelHeight;  // character height without internal leading
        bool bold;
    };
    // Starts with the same values as the Window role, so the pointer to the families is valid
    // whatever the switch does. The switch has no default on purpose of coverage: a compiler that
    // warns about unhandled enumerators will point here when a role is added.
    Row row{&comic, 11, false};
    switch (role) {
    // Panels and pictures mostly carry the role None; they get the plain window font, so a font
    // can be asked for with any role.
    case FontRole::None:
    case FontRole::Window: row = {&comic, 11, false}; break;
    // Heading and Secret are the same font and differ only in DesignColour, blue against red. A
    // change to one size here changes the other too.
    case FontRole::Heading:
    case FontRole::Secret: row = {&comic, 37, true}; break;
    case FontRole::Button: row = {&comic, 21, true}; break;
    case FontRole::SmallButton: row = {&comic, 13, true}; break;
    case FontRole::Digit: row = {&arial, 37, true}; break;
    }
    QFont font;
    // Qt goes through the families in turn and takes the first one it can find, so the second name
    // counts only where the first is not installed.
    font.setFamilies(*row.families);
    // The size is set in pixels, not points, because the table gives its boxes in pixels too. A
    // point size would grow with the screen's logical resolution, and a 37 pixel digit could then
    // outgrow its 52 pixel field.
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
    // A default QColor is invalid, and that is the signal ApplyDesignFont tests for. Returning
    // black instead would override the palette's text colour.
    return {};  // clWindowText: the palette's own
}

void ApplyDesignFont(QWidget& widget, FontRole role)
{
    // The font is set before the colour is looked at, since every role has a font but only three
    // have a colour of their own.
    widget.setFont(DesignFont(role));
    const QColor colour = DesignColour(role);
    if (!colour.isValid()) {
        return;  // clWindowText: the palette's own
    }
    // The widget hands out its palette read-only, so a copy is changed and set back. Starting from
    // the widget's current palette keeps every colour that is not named below.
    QPalette palette = widget.palette();
    // The Disabled group is left out deliberately: setting the colour without a group would reach
    // it as well, and a disabled digit field would then stay blue and look usable.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // Labels draw their text with WindowText, entry fields with Text. Setting both lets one
        // function serve the headings and the digit fields. Button captions use ButtonText, which
        // is not needed here because the button roles have no colour.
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
        // The style object is made only to ask for its palette. The palette is returned by value,
        // so it remains valid when the unique_ptr deletes the style at the end of the lambda. This
        // runs once, on the first call.
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette colours = fusion->standardPalette();
        // Gives the window background the same grey as the button faces, so that the buttons and
        // the area around them match.
        colours.setColor(QPalette::Window, colours.color(QPalette::Button));  // clBtnFace
        return colours;
    }();
    // Returned as a copy, which is cheap because Qt shares the data until one side changes it. A
    // caller may alter its palette without touching the kept one.
    return palette;
}

QString PicturePath(Picture picture)
{
    // Every enumerator has its own case and there is no default, so a compiler can warn when a
    // picture is added without a path. None leaves the switch and yields a null string.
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
    // Ratios below 1 also take the plain file, so the picture with twice the pixels is read only
    // where its detail can be seen.
    if (devicePixelRatio <= 1.0) {
        return QPixmap(path);
    }
    const QPixmap twice(QString(path).insert(path.lastIndexOf(u'.'), QStringLiteral("@2x")));
    // At a ratio of exactly 2 the file's pixels already match the screen's, and scaling would only
    // cost time and sharpness. The comparison is fuzzy because the ratio is a floating-point
    // number.
    if (qFuzzyCompare(devicePixelRatio, twice.devicePixelRatio())) {
        return twice;
    }
    // The target is counted in device pixels. A picture of 100 by 100 pixels at ratio 2 covers 50
    // by 50 independent pixels; for a ratio of 1.5 it is scaled to 75 by 75. Width and height are
    // rounded separately, so the aspect ratio is ignored to get exactly that size; keeping it
    // could leave one side a pixel short.
    QPixmap scaled = twice.scaled((twice.deviceIndependentSize() * devicePixelRatio).toSize(), Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation);
    // Tells Qt how densely the new pixels lie. In the example, 75 pixels at ratio 1.5 cover 50
    // again, the same space as the plain file at ratio 1.
    scaled.setDevicePixelRatio(devicePixelRatio);
    return scaled;
}

void LoadEmbeddedFonts()
{
    // Initialising a static local with a lambda makes the body run on the first call only; later
    // calls just pass over it. Qt's font database needs the application object, so that must exist
    // before the first call.
    static const bool loaded = [] {
        // The embedded files are the very faces a Debian system installs
        // (fonts-comic-neue, fonts-liberation2). Registering a face the
        // system already has loads it a second time: its whole file is
        // read, parsed and held in memory again, for nothing.
        struct EmbeddedFace {
            const char* file;
            // Family and style are compared with the names the font database reports, so they must
            // be spelt as the font itself gives them, not as in the file name.
            const char* family;
            const char* style;
        };
        // These are the faces DesignFont can fall back on: the first family is used both plain and
        // bold, the second only bold, for the digits. A role that used the second family in plain
        // weight would need another row here.
        for (const EmbeddedFace& face : {EmbeddedFace{":/fonts/ComicNeue-Regular.otf", "Comic Neue", "Regular"},
                                         EmbeddedFace{":/fonts/ComicNeue-Bold.otf", "Comic Neue", "Bold"},
                                         EmbeddedFace{":/fonts/LiberationSans-Bold.ttf", "Liberation Sans", "Bold"}}) {
            // Checked face by face, so a system that has only the regular face still gets the bold
            // one. For an unknown family the list of styles is empty, and the face is registered.
            if (!QFontDatabase::styles(QString::fromUtf8(face.family)).contains(QString::fromUtf8(face.style))) {
                QFontDatabase::addApplicationFont(QString::fromUtf8(face.file));
            }
        }
        // The value carries no result; it only gives the static something to hold. It is true
        // whether or not a face was registered, so nothing is tried a second time.
        return true;
    }();
    (void)loaded;
}

}  // namespace quirindo
