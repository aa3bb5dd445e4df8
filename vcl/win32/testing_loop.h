// The program's own message loop as the Win32 backend's testing code drives it, and the windows
// it drives. Internal to that code.
#pragma once

#include "vcl/control.h"

#include "peers.h"

#include <windows.h>

namespace vcltest {

// Delivers what is queued, through the forms' own dispatch (the dialog manager among it).
void Pump();

// How many times longer than natively everything takes here: KVOTLA_TEST_TIME_SCALE, which the
// test scripts set where the program runs emulated (a 32-bit machine under QEMU), else 1.
ULONGLONG TimeScale();

// Runs the loop until done() or two seconds (as the program's own time goes) have passed,
// waking for anything that arrives.
template <class Done>
bool PumpUntil(Done done)
{
    const ULONGLONG deadline = GetTickCount64() + 2000 * TimeScale();
    for (Pump(); !done(); Pump()) {
        if (GetTickCount64() >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// The window keys go to. Right after a message box closes, the activation is still on its
// way back to the window; a user's next key arrives after it, and so does the test's.
HWND FocusWindow();

inline HWND WindowOf(const TControl& control)
{
    return control.Peer().window;
}

} // namespace vcltest
