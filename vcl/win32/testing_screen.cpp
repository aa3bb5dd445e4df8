// What the window shows, on Windows: its controls' state and captions, their places, its pixels
// and icons, and the screen's resolution, which a test may change as Windows does.
#include "vcl/testing.h"
#include "vcl/testing_win32.h"

#include "vcl/button.h"
#include "vcl/edit.h"

#include "peers.h"
#include "testing_loop.h"
#include "text.h"

namespace vcltest {

TControl* Focused(const TForm& form)
{
    HWND focus = FocusWindow();
    for (const auto& control : form.Controls())
        if (WindowOf(*control) == focus) return control.get();
    return nullptr;
}

std::string SelectedText(const TEdit& edit)
{
    DWORD start = 0, end = 0;
    SendMessageW(WindowOf(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return Utf8(WindowText(WindowOf(edit)).substr(start, end - start));
}

bool IsDown(const TButton& button)
{
    return (SendMessageW(WindowOf(button), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

bool IsBold(const TButton& button)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(WindowOf(button), WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font.lfWeight >= FW_BOLD;
}

std::string Caption(const TButton& button)
{
    return Utf8(WindowText(WindowOf(button)));
}

std::string Caption(const TForm& form)
{
    return Utf8(WindowText(form.Peer().window));
}

std::string TaskBarName(const TForm& form)
{
    // The task bar shows unowned windows: the form's owner, if it has one.
    HWND owner = GetWindow(form.Peer().window, GW_OWNER);
    return Utf8(WindowText(owner != nullptr ? owner : form.Peer().window));
}

double ScreenDpi()
{
    return ::ScreenDpi();
}

void ChangeResolution(TForm& form, int dpi)
{
    HWND window = form.Peer().window;
    RECT frame;
    GetWindowRect(window, &frame);
    SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    if (!SendMessageW(window, WM_GETDPISCALEDSIZE, WPARAM(dpi), reinterpret_cast<LPARAM>(&size))) {
        // A window that does not answer is scaled with the resolution.
        size.cx = MulDiv(size.cx, dpi, int(form.Peer().dpi));
        size.cy = MulDiv(size.cy, dpi, int(form.Peer().dpi));
    }
    RECT suggested{frame.left, frame.top, frame.left + size.cx, frame.top + size.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    Pump();
}

namespace {
int IconWidth(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

IconSizes ClassIcons(HWND window)
{
    return {IconWidth(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON))),
            IconWidth(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM)))};
}
} // namespace

IconSizes FormIcons(const TForm& form)
{
    return ClassIcons(form.Peer().window);
}

IconSizes TaskBarIcons()
{
    return ClassIcons(ApplicationWindow());
}

IconSizes SystemIconSizes()
{
    return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON)};
}

TBounds ClientBounds(const TForm& form)
{
    RECT client;
    GetClientRect(form.Peer().window, &client);
    POINT origin{0, 0};
    ClientToScreen(form.Peer().window, &origin);
    return {origin.x, origin.y, client.right, client.bottom};
}

TBounds BoundsOf(const TControl& control)
{
    if (const DrawnShape* shape = control.Peer().shape) {
        const RECT& bounds = shape->bounds;
        return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
    }
    RECT bounds;
    GetWindowRect(WindowOf(control), &bounds);
    MapWindowPoints(nullptr, GetParent(WindowOf(control)), reinterpret_cast<POINT*>(&bounds), 2);
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

uint32_t ColourAt(const TForm& form, int x, int y)
{
    // What the form has drawn there, read from its own surface rather than from the screen:
    // the window manager may not have put a window just restored back on the screen yet (Wine
    // says it is restored at once), and the screen there was still the desktop's black.
    HWND window = form.Peer().window;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    HDC drawn = GetDC(window);
    const COLORREF colour = GetPixel(drawn, x, y);
    ReleaseDC(window, drawn);
    return (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}
} // namespace vcltest
