// The one place where the program's handlers meet Qt's event loop.
//
// Every handler the layer calls goes through InvokeHandler. An exception escaping the
// handler stops here and goes to Application->HandleException (the general error report);
// it never unwinds through a Qt frame, which would be undefined behaviour.
#pragma once

#include <functional>

void InvokeHandler(const std::function<void()>& handler) noexcept;
