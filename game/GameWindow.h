// SPDX-License-Identifier: GPL-3.0-or-later
// GameWindow: the control operations through which the game reaches the
// window. Each acts at once on the named control. The Qt window implements
// it for play, the in-memory board for tests.
#pragma once

#include "game/Controls.h"

#include <string>

namespace quirindo {

class GameWindow {
public:
    virtual ~GameWindow() = default;

    // Digit fields, Button1-Button9, and the timers: a disabled control keeps
    // its text and takes no input; a disabled timer raises no events.
    // Enabling a running timer changes nothing; enabling a stopped one
    // begins a fresh interval.
    virtual void SetEnabled(ControlId id, bool enabled) = 0;

    // Every control but the timers. Showing and hiding never change whether
    // a control is enabled; hiding a mark panel hides the marks inside it.
    virtual void SetVisible(ControlId id, bool visible) = 0;

    // The text now in a digit field, picked from its list or typed: empty or
    // one character.
    virtual std::string Text(ControlId field) const = 0;

    // Digit fields, StaticText1, StaticText2, Label2-Label5, Button9.
    virtual void SetText(ControlId id, const std::string& text) = 0;

    // Gives mark picture `target` (Image1-Image20) its own copy of the
    // picture of template `source` (Image21-Image24).
    virtual void CopyPicture(ControlId target, ControlId source) = 0;
};

}  // namespace quirindo
