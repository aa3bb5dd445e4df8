// The least Win32 program that shows a window: the yardstick for Kvotla's start-up on
// Windows. Registers a class, shows one empty window, and ends as soon as that window is
// active, as bench/windows/startup_probe.cpp does with Kvotla's.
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
    HWND window = CreateWindowExW(0, L"Least", L"least", WS_OVERLAPPEDWINDOW, 197, 136, 320, 160, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    MSG message;
    while (GetActiveWindow() != window) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return 0;
}
