#include "handler_boundary.h"

#include "vcl/application.h"

#include <exception>

void InvokeHandler(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        Application->HandleException(error.what());
    } catch (...) {
        Application->HandleException("Unknown error");
    }
}
