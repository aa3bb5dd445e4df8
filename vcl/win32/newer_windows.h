// Functions that only newer Windows have, looked up when first needed, so that the program
// starts on every Windows it started on before. Internal to the Win32 backend.
#pragma once

#include <windows.h>

// The function name exports from library (a system DLL, loaded if it is not yet), or nullptr
// where this Windows lacks it.
template <class Function>
Function NewerWindowsFunction(const wchar_t* library, const char* name)
{
    HMODULE module = GetModuleHandleW(library);
    if (module == nullptr) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
