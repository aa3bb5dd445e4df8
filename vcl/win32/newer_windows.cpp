#include "newer_windows.h"

#include <string>

HMODULE SystemLibrary(const wchar_t* library)
{
    if (HMODULE loaded = GetModuleHandleW(library)) return loaded;
    // LOAD_LIBRARY_SEARCH_SYSTEM32 came with Windows 8, and with an update to Windows 7
    // (KB2533623) whose mark is AddDllDirectory; a Windows 7 without it fails the call as an
    // invalid parameter. There the DLL is named by its full path in the system folder, and
    // what it loads in turn is looked for beside it.
    static const bool searchFlagKnown = NewerWindowsExport(GetModuleHandleW(L"kernel32.dll"), "AddDllDirectory") != nullptr;
    if (searchFlagKnown) return LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + library;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
