// ShowMessage: a modal box with the text and one "OK" button, captioned with the
// application's title and centred on the screen. A carriage return starts a new line.
// Returns when the box is closed; until then the program's windows take no input.
//
// A box is shown inside whatever caused it: a box raised by a change notification is shown,
// and closed, before the SetText (or keystroke) that made the change returns. So when a
// handler changes a text and that change's own handler reports an error, the reports come
// one after the other, nested in the order the changes were made.
#pragma once

#include <string>

void ShowMessage(const std::string& text);
