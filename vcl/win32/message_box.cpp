#include "message_box.h"

#include "peers.h"
#include "text.h"

namespace {
std::wstring WithLineBreaks(const std::wstring& text)
{
    std::wstring result;
    for (size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == L'\r' && (i + 1 == text.size() || text[i + 1] != L'\n')) result += L'\n';
    }
    return result;
}
} // namespace

void RunMessageBox(const std::string& caption, const std::string& text, UINT icon)
{
    // The active window is disabled while the box is open and gets the keyboard back after.
    HWND owner = GetActiveWindow();
    if (owner == nullptr) owner = ApplicationWindow();
    MessageBoxW(owner, WithLineBreaks(Wide(text)).c_str(), Wide(caption).c_str(), MB_OK | icon | MB_SETFOREGROUND);
}
