/*
 * Converts text by calling Windows twice, first without a buffer to get the length, then to fill a
 * string of that size.
 */
#include "text.h"

std::wstring Wide(std::string_view utf8)
{
    if (utf8.empty()) return {};
    // The explicit source length lets the view lack a terminator, and none is counted.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

std::string Utf8(std::wstring_view wide)
{
    if (wide.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring WindowText(HWND window)
{
    // One extra unit for the terminator: "abc" needs 4, the copy returns 3, and the resize drops
    // the rest.
    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}
