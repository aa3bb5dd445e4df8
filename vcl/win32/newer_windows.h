// Functions looked up when first needed rather than imported. Internal to the Win32 backend.
//
// The program imports only what Windows 7 SP1, the oldest Windows it runs on, exports
// (packaging/windows/oldest_windows_imports.txt says which, and the test command checks it).
// Two kinds of function are looked up instead:
//   SystemFunction        every supported Windows has it, in a DLL that costs the start
//                         something to load (COM and the accessibility library, needed only
//                         once a screen reader asks);
//   NewerWindowsFunction  only newer Windows have it (per-monitor resolution, UI Automation's
//                         notification): nullptr where this one lacks it, and the caller falls
//                         back to what Windows 7 has. The tests run the window once more with
//                         every such function absent (ui/tests/windows/oldest_windows.cpp).
#pragma once

#include <windows.h>

// A system DLL, from Windows' own folder only (never the program's or the current folder),
// loaded if it is not yet; nullptr if it cannot be.
HMODULE SystemLibrary(const wchar_t* library);

// What module exports as name, where this Windows is newer than the oldest supported one; the
// one place the lookup of a newer function can be told that it is missing.
FARPROC NewerWindowsExport(HMODULE module, const char* name);

template <class Function>
Function SystemFunction(const wchar_t* library, const char* name)
{
    HMODULE module = SystemLibrary(library);
    return module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

template <class Function>
Function NewerWindowsFunction(const wchar_t* library, const char* name)
{
    HMODULE module = SystemLibrary(library);
    return module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(NewerWindowsExport(module, name))) : nullptr;
}
