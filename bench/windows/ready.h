// How the yardsticks end: delivering messages until window is active with focus holding the
// keyboard (given it again if activation moved it), then returning, so that each program is
// timed to the moment it is ready for keys.
#pragma once

#include <windows.h>

inline void WaitUntilReadyForKeys(HWND window, HWND focus)
{
    MSG message;
    while (GetActiveWindow() != window || GetFocus() != focus) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        if (GetActiveWindow() == window && GetFocus() != focus) SetFocus(focus);
    }
}
