// Message boxes as a test sees and closes them, on Windows (vcltest::BoxWatcher).
#include "vcl/testing.h"

#include "box_platform.h"

#include "text.h"

#include <windows.h>

#include <set>
#include <string>
#include <utility>

namespace vcltest {

namespace {

std::string Normalised(std::wstring text)
{
    std::wstring lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            lines += L'\n';
            if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else {
            lines += text[i];
        }
    }
    return Utf8(lines);
}

} // namespace

// Sees each message box as it becomes active, inside MessageBoxW's own loop, reads it, and
// posts it the close key, which its dialog manager then delivers.
class Win32Boxes : public BoxWatcher::Platform {
public:
    explicit Win32Boxes(Key closeKey) : closeKey_(closeKey == Key::Escape ? VK_ESCAPE : VK_RETURN)
    {
        current_ = this;
        hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~Win32Boxes() override
    {
        UnhookWindowsHookEx(hook_);
        if (current_ == this) current_ = nullptr; // a newer watcher may have taken over
    }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (current_ != nullptr && code == HCBT_ACTIVATE) current_->Seen(reinterpret_cast<HWND>(wParam));
        // Windows reuses handles: a later box may get this one.
        if (current_ != nullptr && code == HCBT_DESTROYWND) current_->handled_.erase(reinterpret_cast<HWND>(wParam));
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    void Seen(HWND box)
    {
        wchar_t name[16] = {};
        GetClassNameW(box, name, 16);
        if (lstrcmpW(name, L"#32770") != 0 || !handled_.insert(box).second) return;
        ShownBox seen{Utf8(WindowText(box)), BoxIcon::None, {}, 0};
        HICON error = LoadIconW(nullptr, MAKEINTRESOURCEW(32513)); // IDI_ERROR
        for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t childClass[16] = {};
            GetClassNameW(child, childClass, 16);
            const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
            if (lstrcmpiW(childClass, L"Button") == 0 && (style & WS_VISIBLE)) ++seen.buttons;
            if (lstrcmpiW(childClass, L"Static") != 0) continue;
            if ((style & SS_TYPEMASK) == SS_ICON) {
                if (!(style & WS_VISIBLE)) continue;
                const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                if (icon != nullptr) seen.icon = icon == error ? BoxIcon::Error : BoxIcon::Other;
            } else if (GetDlgCtrlID(child) == 0xFFFF || seen.text.empty()) {
                seen.text = Normalised(WindowText(child));
            }
        }
        shown.push_back(std::move(seen));
        // The key goes in once the box runs its own loop and has put the focus on its
        // button, as a user's key would: a thread timer fires inside that loop.
        SetTimer(nullptr, 0, 1, PressCloseKey);
    }

    static void CALLBACK PressCloseKey(HWND, UINT, UINT_PTR timer, DWORD)
    {
        KillTimer(nullptr, timer);
        if (current_ == nullptr) return;
        HWND target = GetFocus();
        if (target == nullptr) return;
        PostMessageW(target, WM_KEYDOWN, current_->closeKey_, 1);
        PostMessageW(target, WM_KEYUP, current_->closeKey_, 1 | (LPARAM(3) << 30));
    }

    static inline Win32Boxes* current_ = nullptr;
    UINT closeKey_;
    HHOOK hook_ = nullptr;
    std::set<HWND> handled_;
};

std::unique_ptr<BoxWatcher::Platform> WatchBoxes(Key closeKey)
{
    return std::make_unique<Win32Boxes>(closeKey);
}

} // namespace vcltest
