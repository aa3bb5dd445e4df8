// The third yardstick for Kvotla's start-up on Windows: what Kvotla shows, made with bare Win32
// and nothing else. The window that stands for the program on the task bar and owns the form;
// the form with the program's icon, its fonts, four edit boxes, the bold "?" button, the one-
// pixel region screen readers hear and the bars drawn in its paint; the system's look (built
// with Kvotla's resources). No layer, no program logic, no C++ library: what is left between
// it and Kvotla is what Kvotla's own code costs. Ends as least_edit.cpp does.
#include "ready.h"

#include <windows.h>

namespace {

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        const RECT bars[] = {{136, 64, 177, 65}, {136, 88, 177, 89}, {8, 72, 121, 73}, {192, 72, 297, 73}};
        for (const RECT& bar : bars) FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND Child(HWND form, const wchar_t* windowClass, const wchar_t* text, DWORD style, DWORD exStyle, RECT bounds, HFONT font)
{
    HWND child = CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top,
                                 bounds.right, bounds.bottom, form, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (font != nullptr) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

HFONT Font(int weight)
{
    return CreateFontW(-11, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

} // namespace

int main()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"LeastApplication";
    RegisterClassExW(&windowClass);
    windowClass.lpfnWndProc = FormProc;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"LeastForm";
    RegisterClassExW(&windowClass);

    HWND application = CreateWindowExW(0, L"LeastApplication", L"least", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                       GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                                       nullptr, instance, nullptr);
    HWND form = CreateWindowExW(0, L"LeastForm", L"least", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                                197, 136, 320, 155, application, nullptr, instance, nullptr);
    HFONT font = Font(FW_NORMAL), bold = Font(FW_BOLD);
    Child(form, L"STATIC", L"", SS_LEFT, 0, {0, 0, 1, 1}, nullptr);
    const DWORD editStyle = WS_TABSTOP | ES_AUTOHSCROLL;
    HWND first = Child(form, L"EDIT", L"1", editStyle, WS_EX_CLIENTEDGE, {8, 40, 113, 21}, font);
    Child(form, L"EDIT", L"2", editStyle, WS_EX_CLIENTEDGE, {8, 80, 113, 21}, font);
    Child(form, L"EDIT", L"2", editStyle, WS_EX_CLIENTEDGE, {192, 80, 105, 21}, font);
    Child(form, L"EDIT", L"1", editStyle, WS_EX_CLIENTEDGE, {192, 40, 105, 21}, font);
    Child(form, L"BUTTON", L"?", WS_TABSTOP | BS_PUSHBUTTON, 0, {296, 0, 17, 17}, bold);
    SendMessageW(first, EM_SETSEL, 0, -1);

    ShowWindow(application, SW_SHOWNOACTIVATE);
    ShowWindow(form, SW_SHOWNORMAL);
    SetForegroundWindow(form);
    SetFocus(first);
    WaitUntilReadyForKeys(form, first);
    return 0;
}
