// The yardstick for Kvotla's start-up on Windows: the least Win32 program that shows a window
// with one edit box holding text. Registers a class, makes the window and the EDIT control,
// shows it, and ends as soon as the window is active with the edit box focused, as
// bench/windows/startup_probe.cpp does with Kvotla's.
#include "ready.h"

#include <windows.h>

int main()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"Least";
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, L"Least", L"least", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                  197, 136, 320, 159, nullptr, nullptr, windowClass.hInstance, nullptr);
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"1", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 8,
                                8, 121, 21, window, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(edit);
    WaitUntilReadyForKeys(window, edit);
    return 0;
}
