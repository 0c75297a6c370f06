// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Controls.h"

namespace quirindo {

// Joins the word for a control's kind and its number in decimal, with no separator or padding, so
// kind Image with number 21 gives "Image21".
std::string Name(ControlId id)
{
    const char* kind = "";
    switch (id.kind) {
    case ControlKind::ComboBox: kind = "ComboBox"; break;
    case ControlKind::Image: kind = "Image"; break;
    case ControlKind::Button: kind = "Button"; break;
    case ControlKind::Panel: kind = "Panel"; break;
    case ControlKind::Label: kind = "Label"; break;
    case ControlKind::StaticText: kind = "StaticText"; break;
    case ControlKind::Timer: kind = "Timer"; break;
    }
    return kind + std::to_string(id.number);
}

}  // namespace quirindo
