// ShowMessage: a modal box with the text and one "OK" button, captioned with the
// application's title and centred on the screen. A carriage return starts a new line.
// Returns when the box is closed; until then the program's windows take no input.
#pragma once

#include <string>

void ShowMessage(const std::string& text);
