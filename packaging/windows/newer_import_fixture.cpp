// A program that imports a function only newer Windows have (GetDpiForWindow, Windows 10 1607):
// the check of the programs' imports must refuse it by name (packaging/windows/CMakeLists.txt).
#include <windows.h>

extern "C" __declspec(dllimport) UINT WINAPI GetDpiForWindow(HWND window);

int main()
{
    return int(GetDpiForWindow(nullptr));
}
