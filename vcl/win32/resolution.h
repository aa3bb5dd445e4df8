// The screen resolution a window is laid out for, on every Windows the program starts on.
// Internal to the Win32 backend.
//
// The program declares itself aware of each monitor's resolution (the manifest): a window is
// laid out for the monitor it is on, and again when it moves to a monitor of another resolution
// or that monitor's setting changes (WM_DPICHANGED). What Windows 10 added for that is looked up
// when first needed (newer_windows.h), so older Windows, which know only the system's
// resolution, start the program all the same.
#pragma once

#include <windows.h>

// The system's logical resolution (what older Windows lay every window out for).
double ScreenDpi();
// The resolution a window is laid out for by Windows (that of the monitor it is on, for a
// program aware of each monitor's), or the system's where Windows cannot tell.
double WindowDpi(HWND window);
// The size of a window of style with a client area of width×height, at dpi: its frame and
// title bar as Windows draws them at that resolution.
SIZE FrameSize(int width, int height, DWORD style, double dpi);
