// The modal box behind ShowMessage and the general error report. Internal to the Win32
// backend.
#pragma once

#include <windows.h>

#include <string>

// MessageBoxW with one OK button, the caption given (the application's title) and icon
// (0, or MB_ICONERROR), owned by the program's active window so that the program takes no
// input until it is closed. A lone "\r" starts a new line, as "\r\n" does.
void RunMessageBox(const std::string& caption, const std::string& text, UINT icon);
