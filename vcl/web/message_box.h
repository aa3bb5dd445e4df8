// The modal box behind ShowMessage and the general error report. Internal to the web backend.
#pragma once

#include <string>

// A <dialog> over the page with the caption given (the application's title), the text (a
// "\r" starts a new line), an error sign when asked, and one OK button with the focus.
// Returns when it is closed; the page takes no input until then.
void RunMessageBox(const std::string& caption, const std::string& text, bool error);
