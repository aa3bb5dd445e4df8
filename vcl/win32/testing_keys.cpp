// Keys, text, the clipboard and the mouse, on Windows: a key goes to the window that has the
// focus when it is delivered, as a keyboard's does, through the program's own loop body
// (DispatchToForms: the dialog manager, TranslateMessage, the window procedures). A character
// goes as Windows sends injected Unicode input: a VK_PACKET key that TranslateMessage turns into
// its WM_CHAR. Modifiers are held in the thread's keyboard state while their key is delivered.
#include "vcl/testing.h"

#include "testing_platform.h"

#include "vcl/edit.h"

#include "testing_loop.h"
#include "text.h"

#include <algorithm>

namespace vcltest {

namespace {

// Holds the modifier keys down in the keyboard state that GetKeyState reads.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> keys)
    {
        GetKeyboardState(saved_);
        BYTE state[256];
        std::copy(std::begin(saved_), std::end(saved_), state);
        for (int key : keys) state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(saved_); }

private:
    BYTE saved_[256];
};

LPARAM KeyData(UINT scan, bool extended, bool up)
{
    LPARAM data = 1 | (LPARAM(scan & 0xFF) << 16);
    if (extended) data |= LPARAM(1) << 24;
    if (up) data |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    return data;
}

// An input message handed to the loop's body at once, as if the loop had just taken it from the
// queue. Posted, it would wait behind what the window system sends meanwhile: under Wine, a
// window manager's late word on the activation (after a message box, on a busy machine) could
// take the focus away in between, and the key met a window with none (the dialog manager then
// moved the focus from nowhere). A keyboard's key goes where the focus is when it arrives.
void Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG delivered{window, message, wParam, lParam, GetTickCount(), {}};
    DispatchToForms(delivered);
}

// One key pressed and released on the focused window (or on target), each delivered by the
// program's loop, which then runs until what the key started is done.
void DeliverKeystroke(WPARAM virtualKey, LPARAM down, LPARAM up, HWND target = nullptr)
{
    Deliver(target != nullptr ? target : FocusWindow(), WM_KEYDOWN, virtualKey, down);
    Pump();
    if (HWND window = target != nullptr ? target : GetFocus()) Deliver(window, WM_KEYUP, virtualKey, up);
    Pump();
}

void DeliverKey(UINT virtualKey, bool extended = false, HWND target = nullptr)
{
    const UINT scan = MapVirtualKeyW(virtualKey, 0 /* MAPVK_VK_TO_VSC */);
    DeliverKeystroke(virtualKey, KeyData(scan, extended, false), KeyData(scan, extended, true), target);
}

// Each character as Windows sends injected Unicode input: VK_PACKET, the character in the upper
// half of the key data, where a key's flags would be. A space goes as the space bar, as from a
// keyboard, since a button answers that key and not the character.
void DeliverCharacters(const std::string& utf8, HWND target = nullptr)
{
    for (wchar_t character : Wide(utf8)) {
        if (character == L' ') {
            DeliverKey(VK_SPACE, false, target);
            continue;
        }
        const LPARAM data = 1 | (LPARAM(character) << 16);
        DeliverKeystroke(VK_PACKET, data, data, target);
    }
}

// A key on the focused window, or on target.
void PressOn(vcltest::Key key, HWND target)
{
    using vcltest::Key;
    switch (key) {
    case Key::Tab: DeliverKey(VK_TAB, false, target); break;
    case Key::BackTab: {
        const HeldKeys shift{VK_SHIFT};
        DeliverKey(VK_TAB, false, target);
        break;
    }
    case Key::Space: DeliverKey(VK_SPACE, false, target); break;
    case Key::Enter: DeliverKey(VK_RETURN, false, target); break;
    case Key::KeypadEnter: DeliverKey(VK_RETURN, true, target); break;
    case Key::Escape: DeliverKey(VK_ESCAPE, false, target); break;
    case Key::Backspace: DeliverKey(VK_BACK, false, target); break;
    case Key::Delete: DeliverKey(VK_DELETE, true, target); break;
    case Key::Home: DeliverKey(VK_HOME, true, target); break;
    case Key::End: DeliverKey(VK_END, true, target); break;
    case Key::Left: DeliverKey(VK_LEFT, true, target); break;
    case Key::Right: DeliverKey(VK_RIGHT, true, target); break;
    case Key::LetterA: DeliverKey('A', false, target); break;
    case Key::ShiftHome:
    case Key::ShiftEnd:
    case Key::ShiftLeft:
    case Key::ShiftRight: {
        const HeldKeys shift{VK_SHIFT};
        const UINT virtualKey = key == Key::ShiftHome  ? VK_HOME
                                : key == Key::ShiftEnd ? VK_END
                                : key == Key::ShiftLeft ? VK_LEFT
                                                        : VK_RIGHT;
        DeliverKey(virtualKey, true, target);
        break;
    }
    case Key::SelectAll:
    case Key::PasteKey: {
        const HeldKeys control{VK_CONTROL};
        DeliverKey(key == Key::SelectAll ? 'A' : 'V', false, target);
        break;
    }
    }
}

} // namespace

void Type(const std::string& utf8)
{
    DeliverCharacters(utf8);
}

void Press(Key key)
{
    PressOn(key, nullptr);
}

bool SelectWholeText(TEdit& edit)
{
    SetFocus(WindowOf(edit));
    SendMessageW(WindowOf(edit), EM_SETSEL, 0, -1);
    return true;
}

void PressIn(TEdit&, Key key)
{
    Press(key); // to the focused box, through the program's own loop
}

void SetClipboard(const std::string& utf8)
{
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    if (!utf8.empty()) {
        const std::wstring text = Wide(utf8);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
        std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    }
    CloseClipboard();
}

Caret CaretOf(const TEdit& edit)
{
    HWND window = WindowOf(edit);
    DWORD start = 0, end = 0;
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start == end) return {int(start), int(start)};
    // The edit control says where its selection is, not which end the caret is at: the
    // system caret, which the focused edit owns, says that.
    POINT caret{};
    GetCaretPos(&caret);
    const int atCaret = LOWORD(SendMessageW(window, EM_CHARFROMPOS, 0, MAKELPARAM(caret.x, caret.y)));
    return atCaret == int(start) ? Caret{int(end), int(start)} : Caret{int(start), int(end)};
}

// A hidden window with an EDIT of the form's kind: keys delivered to the edit
// go through the program's loop (TranslateMessage makes their characters) as a user's do.
class EditTwin::Platform {
public:
    Platform()
    {
        holder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr, Instance(), nullptr);
        edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 113, 21,
                               holder, nullptr, Instance(), nullptr);
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    }
    ~Platform() { DestroyWindow(holder); }

    void Set(const std::string& text, Caret caret)
    {
        SetWindowTextW(edit, Wide(text).c_str());
        SendMessageW(edit, EM_SETSEL, WPARAM(caret.anchor), LPARAM(caret.position));
    }

    HWND holder = nullptr;
    HWND edit = nullptr;
};

EditTwin::EditTwin() : platform_(std::make_unique<Platform>()) {}
EditTwin::~EditTwin() = default;

std::string EditTwin::AfterTyping(const std::string& text, Caret caret, const std::string& typed)
{
    platform_->Set(text, caret);
    DeliverCharacters(typed, platform_->edit);
    return Utf8(WindowText(platform_->edit));
}

std::string EditTwin::AfterKey(const std::string& text, Caret caret, Key key)
{
    platform_->Set(text, caret);
    // In a form, Tab moves the focus and Enter goes to the dialog manager: neither reaches the box.
    if (key != Key::Tab && key != Key::BackTab && key != Key::Enter && key != Key::KeypadEnter && key != Key::Escape)
        PressOn(key, platform_->edit);
    return Utf8(WindowText(platform_->edit));
}
void Focus(TControl& control)
{
    SetFocus(WindowOf(control));
    DWORD start = 0, end = 0;
    SendMessageW(WindowOf(control), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageW(WindowOf(control), EM_SETSEL, end, end);
    Pump();
}

// Pressed and released together, as a quick click is: nothing the window system sends can come
// between them and cancel it (a late deactivation takes a button's capture away).
void Click(TControl& control)
{
    RECT bounds;
    GetClientRect(WindowOf(control), &bounds);
    const LPARAM middle = MAKELPARAM((bounds.right - bounds.left) / 2, (bounds.bottom - bounds.top) / 2);
    Deliver(WindowOf(control), WM_LBUTTONDOWN, MK_LBUTTON, middle);
    Deliver(WindowOf(control), WM_LBUTTONUP, 0, middle);
    Pump();
}
} // namespace vcltest
