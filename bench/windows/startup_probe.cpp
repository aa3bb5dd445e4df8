// Kvotla's window made as the program makes it, shown and ready for keys, then the end: the
// way in, measured from outside by bench/windows/startup.sh against least_edit.exe. It links
// what kvotla.exe links and nothing more (no testing code, whose screen-reader checks import
// COM and oleacc), so that it loads at start what the program loads.
#include "ui/Unit1.h"
#include "ui/startup.h"

#include <windows.h>

int main()
{
    StartKvotla();
    frm->Show();
    // Ready when a window of the program is active with one of its controls focused, as
    // least_edit.exe waits for its own.
    MSG message;
    for (;;) {
        const HWND active = GetActiveWindow(), focus = GetFocus();
        if (active != nullptr && focus != nullptr && GetParent(focus) == active) return 0;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}
