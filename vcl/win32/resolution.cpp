#include "resolution.h"

#include "newer_windows.h"

double ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

double WindowDpi(HWND window)
{
    // Windows 10 1607: user32's GetDpiForWindow. (shcore's GetDpiForMonitor would tell it on
    // 8.1 too, but loading shcore costs more at start than anything the window shows, and 8.1
    // lays no window out per monitor for this program anyway.)
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = NewerWindowsFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
    return dpi > 0 ? dpi : ScreenDpi();
}

SIZE FrameSize(int width, int height, DWORD style, double dpi)
{
    // Windows 10 1607: the frame at a resolution other than the system's.
    using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = NewerWindowsFunction<AdjustForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
    RECT frame{0, 0, width, height};
    if (adjustForDpi == nullptr || !adjustForDpi(&frame, style, FALSE, 0, UINT(dpi))) AdjustWindowRectEx(&frame, style, FALSE, 0);
    return {frame.right - frame.left, frame.bottom - frame.top};
}
