// The application and its page as a test starts, shows, hides and stops them, in a browser.
#include "vcl/testing.h"

#include "vcl/application.h"

#include "peers.h"
#include "testing_runner.h"

namespace vcltest {

void StartApplication(const std::string& title)
{
    Application->Initialize();
    Application->SetTitle(title);
}

// A page has no exit status: the runner is told how the program went.
int StopApplication(int status)
{
    vcltest_finished(status);
    return status;
}

bool ShowAndWait(TForm& form)
{
    form.Show();
    Drive("settle");
    return Focused(form) != nullptr;
}

// A page is never minimised: it goes to the back (another tab in front) and comes back.
bool MinimiseAndRestore(TForm&)
{
    return Drive("hide-and-show") == 1;
}

void ProcessEvents()
{
    Drive("settle");
}

} // namespace vcltest
