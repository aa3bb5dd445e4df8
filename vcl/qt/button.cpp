/*
 * Forwards a Qt button widget's clicks and key presses to its TButton.
 */
#include "vcl/button.h"

#include "peers.h"
#include "widgets.h"

TButton::TButton(std::string name, std::unique_ptr<ControlPeer> peer) : TControl(std::move(name), std::move(peer))
{
    auto* widget = static_cast<ButtonWidget*>(Peer().widget); // the form makes every button's widget one
    // This callback and keyDown capture this, so neither may run once the TButton is gone.
    QObject::connect(widget, &QPushButton::clicked, widget, [this] { Pressed(); });
    widget->keyDown = [this](uint16_t& key, TShiftState shift) { KeyPressed(key, shift); };
}
