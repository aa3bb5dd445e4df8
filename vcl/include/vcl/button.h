// TButton: a push button with a caption.
//
// OnClick runs when the button is pressed by mouse or keyboard (Enter, or keypad Enter).
// OnKeyDown runs once for each key pressed while the button has the focus (auto-repeat does
// not raise it again), with the Windows virtual key code of the key.
// Space is taken by OnKeyDown alone: it never presses the button, so a handler that opens
// a modal box on Space cannot leave the button stuck down or raise a click as well.
#pragma once

#include "vcl/control.h"

class TButton : public TControl {
public:
    TButton(std::string name, std::unique_ptr<ControlPeer> peer);

    TNotifyEvent OnClick;
    TKeyEvent OnKeyDown;

private:
    // The backend calls these for a press and for each key press it reports, each inside the
    // handler boundary.
    void Pressed();
    void KeyPressed(uint16_t& key, TShiftState shift);
};
