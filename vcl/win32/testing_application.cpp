// The application and its windows as a test starts, shows, minimises and stops them, on Windows.
#include "vcl/testing.h"

#include "vcl/application.h"

#include "testing_loop.h"

namespace vcltest {

void StartApplication(const std::string& title)
{
    Application->Initialize();
    Application->SetTitle(title);
    Application->SetToolkitLanguage("ru");
}

int StopApplication(int status)
{
    if (HWND window = Application->Peer().window) DestroyWindow(window);
    Application->Peer().window = nullptr;
    return status;
}

bool ShowAndWait(TForm& form)
{
    form.Show();
    // Activation comes from the window manager.
    return PumpUntil([&form] { return GetActiveWindow() == form.Peer().window && GetFocus() != nullptr; });
}

bool MinimiseAndRestore(TForm& form)
{
    HWND window = form.Peer().window;
    SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    if (IsWindowVisible(window)) return false; // minimising hides the form with the application
    // The window manager carries a minimise out after Windows has, and Wine does not wait for
    // it: a restore that comes first is undone when it lands (the task bar's window minimised
    // again, the form hidden). A user presses the task bar button after seeing the window go,
    // and so does this, half a second later.
    const ULONGLONG minimised = GetTickCount64();
    PumpUntil([minimised] { return GetTickCount64() - minimised >= 500; });
    HWND taskBarWindow = GetWindow(window, GW_OWNER);
    SendMessageW(taskBarWindow, WM_SYSCOMMAND, SC_RESTORE, 0);
    return PumpUntil([window] { return IsWindowVisible(window) && GetActiveWindow() == window; });
}

void ProcessEvents()
{
    Pump();
}
} // namespace vcltest
