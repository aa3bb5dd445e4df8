// UTF-8 (the layer's texts) to UTF-16 (Windows' W functions) and back. Internal to the Win32
// backend.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
// A window's text, whatever its length.
std::wstring WindowText(HWND window);
