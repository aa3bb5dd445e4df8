// Linked into a copy of the window's tests to run them as on the oldest Windows the program
// supports (Windows 7 SP1): this NewerWindowsExport takes the place of the Win32 backend's
// (an object of the program's own is linked before the library is searched), so that every
// function only newer Windows have is looked up and found missing. The program's code is the
// same: it takes its fallbacks, the system's resolution for the layout, the live-region event
// alone for screen readers, system DLLs loaded by their full path.
#include <windows.h>

#include <gtest/gtest.h>

// The backend's declaration (vcl/win32/newer_windows.h), repeated: if it ever differs, this one
// is not taken, and the check below says so.
FARPROC NewerWindowsExport(HMODULE module, const char* name);

namespace {

int lookups = 0;

// Fails the run if the program never asked for a newer function: then it did not run the
// paths this copy is for.
class NewerFunctionsWereAbsent : public testing::Environment {
public:
    void TearDown() override
    {
        EXPECT_GT(lookups, 0) << "the program looked up no newer function here: the backend's NewerWindowsExport was linked, not this one";
    }
};

[[maybe_unused]] testing::Environment* const registered = testing::AddGlobalTestEnvironment(new NewerFunctionsWereAbsent);

} // namespace

FARPROC NewerWindowsExport(HMODULE, const char*)
{
    ++lookups;
    return nullptr;
}
