// The one place where the program's handlers meet the platform's event loop. Internal to
// the layer.
//
// Every handler the layer calls goes through InvokeHandler. An exception escaping the
// handler stops here and goes to Application->HandleException (the general error report);
// it never unwinds through the platform's frames (Qt's, or a Windows window procedure),
// which would be undefined behaviour.
#pragma once

#include <functional>

void InvokeHandler(const std::function<void()>& handler) noexcept;
