#include "vcl/button.h"

#include "peers.h"

// The element reports each key press but its auto-repeats, keeps Space from pressing the
// button and lets Enter press it once (dom.js).
TButton::TButton(std::string name, std::unique_ptr<ControlPeer> peer) : TControl(std::move(name), std::move(peer))
{
    Peer().clicked = [this] { Pressed(); };
    Peer().keyDown = [this](uint16_t& key, TShiftState shift) { KeyPressed(key, shift); };
}
