#include "vcl/application.h"

#include "message_box.h"
#include "peers.h"
#include "report_text.h"
#include "text.h"

#include <commctrl.h>

namespace {
const wchar_t kApplicationClass[] = L"KvotlaApplication";

// The task bar's window: activating it activates the form that was active last; restoring it
// (its task bar button, after a form minimised it) brings back the form that was hidden;
// closing it closes the main form.
LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (HWND form = Application->Peer().activeForm; LOWORD(wParam) != WA_INACTIVE && form != nullptr &&
                                                       IsWindowVisible(form) && !IsIconic(window)) {
            SetActiveWindow(form);
            return 0;
        }
        break;
    case WM_SIZE:
        // Restored from the task bar: the hidden form comes back, active.
        if (HWND form = Application->Peer().hiddenForm; wParam == SIZE_RESTORED && form != nullptr) {
            Application->Peer().hiddenForm = nullptr;
            ShowWindow(form, SW_SHOW);
            SetForegroundWindow(form);
            SetActiveWindow(form);
        }
        break;
    case WM_CLOSE:
        if (Application->MainForm() != nullptr) PostMessageW(Application->MainForm()->Peer().window, WM_CLOSE, 0, 0);
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The program's icon (resource number 1) at the two sizes a window class takes: the large one
// for the task bar and the window switcher, the small one for the title bar. Loaded once and
// shared, both straight from the resource: a class given no small icon would have one made
// from the large for it each time it is registered, which costs more than loading it.
struct ProgramIcons {
    HICON large;
    HICON small;
};

const ProgramIcons& LoadedProgramIcons()
{
    static const ProgramIcons icons = [] {
        const auto load = [](int width, int height) {
            return static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON, width, height, LR_SHARED));
        };
        return ProgramIcons{load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)),
                            load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON))};
    }();
    return icons;
}
} // namespace

HINSTANCE Instance()
{
    return GetModuleHandleW(nullptr);
}

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, bool withIcon, int extraBytes, HBRUSH background)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = extraBytes;
    windowClass.hInstance = Instance();
    if (withIcon) {
        windowClass.hIcon = LoadedProgramIcons().large;
        windowClass.hIconSm = LoadedProgramIcons().small;
    }
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

HWND ApplicationWindow()
{
    Application->Initialize();
    return Application->Peer().window;
}

void TApplication::Initialize()
{
    if (peer_->window != nullptr) return;
    // Version 6 of the common controls (the manifest asks for it) draws the controls in the
    // system's own style.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClass(kApplicationClass, ApplicationProc, true, 0, nullptr);
    // Shown with no size at all, so that only its task bar button is seen.
    peer_->window = CreateWindowExW(0, kApplicationClass, Wide(title_).c_str(),
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, GetSystemMetrics(SM_CXSCREEN) / 2,
                                    GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, Instance(), nullptr);
}

void TApplication::SetTitle(const std::string& title)
{
    title_ = title;
    if (peer_->window != nullptr) SetWindowTextW(peer_->window, Wide(title).c_str());
}

// Windows' own texts (the OK button, an edit box's menu) are in the system's language.
void TApplication::SetToolkitLanguage(const std::string&) {}

// Windows groups windows by program; there is no desktop entry to name.
void TApplication::SetDesktopEntry(const std::string&) {}

// The icon is the program's own resource (number 1), in every size it was made in.
void TApplication::SetIcon(const std::string&) {}

void TApplication::Run()
{
    if (TForm* main = MainForm()) {
        main->Show();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchToForms(message);
    }
    forms_.clear();
    if (peer_->window != nullptr) DestroyWindow(peer_->window);
    peer_->window = nullptr;
}

void TApplication::HandleException(const std::string& message)
{
    RunMessageBox(title_, ErrorReportText(message), MB_ICONERROR);
}

std::string MissingDisplayReason()
{
    return {}; // Windows always has its desktop
}
