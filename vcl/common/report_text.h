// Texts the layer shows the same way on every platform. Internal to the layer.
#pragma once

#include <string>

// The general error report's text: the message with "." appended when its last character
// sorts after "." (so "Division by zero" gains one and "Ошибка!" does not).
std::string ErrorReportText(std::string message);
