// What stands behind the layer's objects in a browser. Internal to the web backend.
#pragma once

#include "vcl/classes.h"

#include <functional>

// A control's element, and what the event loop tells it.
class ControlPeer {
public:
    explicit ControlPeer(int node);
    ~ControlPeer();
    ControlPeer(const ControlPeer&) = delete;
    ControlPeer& operator=(const ControlPeer&) = delete;

    const int node;
    std::function<void()> changed;                                  // an edit's input
    std::function<void()> clicked;                                  // a button's click
    std::function<void(uint16_t& key, TShiftState shift)> keyDown;  // a button's key presses
};

class FormPeer {
public:
    int node = 0; // the window's element
};

class ApplicationPeer {};

// The control behind an element, or nullptr when it is gone.
ControlPeer* PeerOf(int node);

// Delivers every event that is waiting, in order, and returns when none is left. The loop
// calls it after each wait; the tests after each action.
void DispatchWaitingEvents();
