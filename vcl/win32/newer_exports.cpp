// Alone in its file, so that a test program can link its own NewerWindowsExport in place of
// this one (an object of the program's own comes before the library's) and so run the window
// as on the oldest supported Windows.
#include "newer_windows.h"

FARPROC NewerWindowsExport(HMODULE module, const char* name)
{
    return module != nullptr ? GetProcAddress(module, name) : nullptr;
}
