#include "vcl/button.h"

#include "peers.h"

#include <commctrl.h>

namespace {

TShiftState ShiftState()
{
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    return shift;
}

// Reports each key press (not its auto-repeats) before the button sees it, keeps Space away
// from the button (it would press it), and lets Enter press it.
LRESULT CALLBACK ButtonKeys(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    ControlPeer* peer = PeerOf(button);
    switch (message) {
    case WM_GETDLGCODE:
        // Every key but Tab comes here, not to the dialog manager (which would take Enter
        // and Escape for the window's default buttons).
        if (lParam != 0 && reinterpret_cast<const MSG*>(lParam)->message == WM_KEYDOWN && wParam != VK_TAB)
            return DLGC_WANTALLKEYS | DLGC_BUTTON;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const bool repeat = (lParam & (1 << 30)) != 0;
        if (!repeat && peer != nullptr && peer->keyDown) {
            uint16_t key = uint16_t(wParam);
            peer->keyDown(key, ShiftState());
        }
        if (wParam == VK_SPACE) return 0;
        if (wParam == VK_RETURN) {
            if (!repeat && peer != nullptr && peer->clicked) peer->clicked();
            return 0;
        }
        break;
    }
    case WM_KEYUP:
        if (wParam == VK_SPACE || wParam == VK_RETURN) return 0;
        break;
    case WM_CHAR:
        if (wParam == L' ' || wParam == L'\r') return 0;
        break;
    default: break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

} // namespace

TButton::TButton(std::string name, std::unique_ptr<ControlPeer> peer) : TControl(std::move(name), std::move(peer))
{
    Peer().clicked = [this] { Pressed(); };
    Peer().keyDown = [this](uint16_t& key, TShiftState shift) { KeyPressed(key, shift); };
    SetWindowSubclass(Peer().window, ButtonKeys, 0, 0);
}
