#include "vcl/testing.h"
#include "vcl/testing_win32.h"

#include "box_platform.h"
#include "testing_platform.h"

#include "vcl/application.h"
#include "vcl/button.h"
#include "vcl/edit.h"

#include "accessibility.h"
#include "peers.h"
#include "text.h"

#include <oleacc.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

// Keys are posted to the window that has the focus as the keyboard driver posts them, and
// delivered by the program's own loop (TranslateMessage, the dialog manager, the window
// procedures). A character is posted as Windows posts injected Unicode input: a VK_PACKET
// key that TranslateMessage turns into its WM_CHAR. Modifiers are held in the thread's
// keyboard state while their key is delivered.
namespace vcltest {

namespace {

void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchToForms(message);
}

// How many times longer than natively everything takes here: KVOTLA_TEST_TIME_SCALE, which the
// test scripts set where the program runs emulated (a 32-bit machine under QEMU), else 1.
ULONGLONG TimeScale()
{
    static const ULONGLONG scale = [] {
        char text[8] = {};
        const DWORD length = GetEnvironmentVariableA("KVOTLA_TEST_TIME_SCALE", text, sizeof text);
        const int read = length > 0 && length < sizeof text ? std::atoi(text) : 1;
        return ULONGLONG(std::clamp(read, 1, 100));
    }();
    return scale;
}

// Runs the loop until done() or two seconds (as the program's own time goes) have passed,
// waking for anything that arrives.
template <class Done>
bool PumpUntil(Done done)
{
    const ULONGLONG deadline = GetTickCount64() + 2000 * TimeScale();
    for (Pump(); !done(); Pump()) {
        if (GetTickCount64() >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// The window keys go to. Right after a message box closes, the activation is still on its
// way back to the window; a user's next key arrives after it, and so does the test's.
HWND FocusWindow()
{
    PumpUntil([] { return GetFocus() != nullptr; });
    return GetFocus();
}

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

// One key pressed and released on the focused window (or on target), each delivered by the
// program's loop.
void PostKeystroke(WPARAM virtualKey, LPARAM down, LPARAM up, HWND target = nullptr)
{
    PostMessageW(target != nullptr ? target : FocusWindow(), WM_KEYDOWN, virtualKey, down);
    Pump();
    PostMessageW(target != nullptr ? target : GetFocus(), WM_KEYUP, virtualKey, up);
    Pump();
}

void PostKey(UINT virtualKey, bool extended = false, HWND target = nullptr)
{
    const UINT scan = MapVirtualKeyW(virtualKey, 0 /* MAPVK_VK_TO_VSC */);
    PostKeystroke(virtualKey, KeyData(scan, extended, false), KeyData(scan, extended, true), target);
}

// Each character as Windows posts injected Unicode input: VK_PACKET, the character in the upper
// half of the key data, where a key's flags would be. A space goes as the space bar, as from a
// keyboard, since a button answers that key and not the character.
void PostCharacters(const std::string& utf8, HWND target = nullptr)
{
    for (wchar_t character : Wide(utf8)) {
        if (character == L' ') {
            PostKey(VK_SPACE, false, target);
            continue;
        }
        const LPARAM data = 1 | (LPARAM(character) << 16);
        PostKeystroke(VK_PACKET, data, data, target);
    }
}

// A key on the focused window, or on target.
void PressOn(vcltest::Key key, HWND target)
{
    using vcltest::Key;
    switch (key) {
    case Key::Tab: PostKey(VK_TAB, false, target); break;
    case Key::BackTab: {
        const HeldKeys shift{VK_SHIFT};
        PostKey(VK_TAB, false, target);
        break;
    }
    case Key::Space: PostKey(VK_SPACE, false, target); break;
    case Key::Enter: PostKey(VK_RETURN, false, target); break;
    case Key::KeypadEnter: PostKey(VK_RETURN, true, target); break;
    case Key::Escape: PostKey(VK_ESCAPE, false, target); break;
    case Key::Backspace: PostKey(VK_BACK, false, target); break;
    case Key::Delete: PostKey(VK_DELETE, true, target); break;
    case Key::Home: PostKey(VK_HOME, true, target); break;
    case Key::End: PostKey(VK_END, true, target); break;
    case Key::Left: PostKey(VK_LEFT, true, target); break;
    case Key::Right: PostKey(VK_RIGHT, true, target); break;
    case Key::LetterA: PostKey('A', false, target); break;
    case Key::ShiftHome:
    case Key::ShiftEnd:
    case Key::ShiftLeft:
    case Key::ShiftRight: {
        const HeldKeys shift{VK_SHIFT};
        const UINT virtualKey = key == Key::ShiftHome  ? VK_HOME
                                : key == Key::ShiftEnd ? VK_END
                                : key == Key::ShiftLeft ? VK_LEFT
                                                        : VK_RIGHT;
        PostKey(virtualKey, true, target);
        break;
    }
    case Key::SelectAll:
    case Key::PasteKey: {
        const HeldKeys control{VK_CONTROL};
        PostKey(key == Key::SelectAll ? 'A' : 'V', false, target);
        break;
    }
    }
}

HWND WindowOf(const TControl& control)
{
    return control.Peer().window;
}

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

void StartApplication(const std::string& title)
{
    Application->Initialize();
    Application->SetTitle(title);
    Application->SetToolkitLanguage("ru");
}

int StopApplication(int status)
{
    if (HWND window = Application->Peer().window) DestroyWindow(window);
    Application->Peer().window = nullptr;
    return status;
}

bool ShowAndWait(TForm& form)
{
    form.Show();
    // Activation comes from the window manager.
    return PumpUntil([&form] { return GetActiveWindow() == form.Peer().window && GetFocus() != nullptr; });
}

bool MinimiseAndRestore(TForm& form)
{
    HWND window = form.Peer().window;
    SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    if (IsWindowVisible(window)) return false; // minimising hides the form with the application
    // The window manager carries a minimise out after Windows has, and Wine does not wait for
    // it: a restore that comes first is undone when it lands (the task bar's window minimised
    // again, the form hidden). A user presses the task bar button after seeing the window go,
    // and so does this, half a second later.
    const ULONGLONG minimised = GetTickCount64();
    PumpUntil([minimised] { return GetTickCount64() - minimised >= 500; });
    HWND taskBarWindow = GetWindow(window, GW_OWNER);
    SendMessageW(taskBarWindow, WM_SYSCOMMAND, SC_RESTORE, 0);
    return PumpUntil([window] { return IsWindowVisible(window) && GetActiveWindow() == window; });
}

void ProcessEvents()
{
    Pump();
}

void Type(const std::string& utf8)
{
    PostCharacters(utf8);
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

// A hidden window with an EDIT of the form's kind: keys posted to the edit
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
    PostCharacters(typed, platform_->edit);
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

namespace {

// What oleacc hands a screen reader for the object, read with the text asked for.
std::string ReadAccessible(IAccessible* object, VARIANT child, HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*))
{
    BSTR text = nullptr;
    std::string read_text;
    if (object != nullptr && (object->*read)(child, &text) == S_OK && text != nullptr) read_text = Utf8(text);
    if (text != nullptr) SysFreeString(text);
    return read_text;
}

std::string ReadControl(const TControl& control, HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*))
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(WindowOf(control), DWORD(OBJID_CLIENT), kIAccessible,
                                          reinterpret_cast<void**>(&object))))
        return {};
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    std::string text = ReadAccessible(object, self, read);
    object->Release();
    return text;
}

} // namespace

std::string AccessibleName(const TControl& control)
{
    return ReadControl(control, &IAccessible::get_accName);
}

std::string AccessibleDescription(const TControl& control)
{
    return ReadControl(control, &IAccessible::get_accDescription);
}

// A WinEvent hook in the program's own process, as a screen reader has in its own: each
// EVENT_OBJECT_LIVEREGIONCHANGED, and the name of the object it names, through oleacc.
class AnnouncementWatcher::Platform {
public:
    Platform()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        current = this;
        hook_ = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, Heard,
                                GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~Platform()
    {
        UnhookWinEvent(hook_);
        current = nullptr;
    }

    std::vector<std::string> heard;

private:
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
    {
        if (current == nullptr) return;
        IAccessible* accessible = nullptr;
        VARIANT named;
        VariantInit(&named);
        if (FAILED(AccessibleObjectFromEvent(window, DWORD(object), DWORD(child), &accessible, &named))) {
            current->heard.push_back("(an event whose object cannot be read)");
            return;
        }
        current->heard.push_back(ReadAccessible(accessible, named, &IAccessible::get_accName));
        accessible->Release();
    }

    static Platform* current;
    HWINEVENTHOOK hook_ = nullptr;
};

AnnouncementWatcher::Platform* AnnouncementWatcher::Platform::current = nullptr;

AnnouncementWatcher::AnnouncementWatcher(const TForm&) : platform_(std::make_unique<Platform>()) {}
AnnouncementWatcher::~AnnouncementWatcher() = default;

std::vector<std::string> AnnouncementWatcher::Take()
{
    Pump(); // out-of-context events arrive through the message queue
    return std::exchange(platform_->heard, {});
}

void Focus(TControl& control)
{
    SetFocus(WindowOf(control));
    DWORD start = 0, end = 0;
    SendMessageW(WindowOf(control), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageW(WindowOf(control), EM_SETSEL, end, end);
    Pump();
}

void Click(TControl& control)
{
    RECT bounds;
    GetClientRect(WindowOf(control), &bounds);
    const LPARAM middle = MAKELPARAM((bounds.right - bounds.left) / 2, (bounds.bottom - bounds.top) / 2);
    PostMessageW(WindowOf(control), WM_LBUTTONDOWN, MK_LBUTTON, middle);
    Pump();
    PostMessageW(WindowOf(control), WM_LBUTTONUP, 0, middle);
    Pump();
}

TControl* Focused(const TForm& form)
{
    HWND focus = FocusWindow();
    for (const auto& control : form.Controls())
        if (WindowOf(*control) == focus) return control.get();
    return nullptr;
}

std::string SelectedText(const TEdit& edit)
{
    DWORD start = 0, end = 0;
    SendMessageW(WindowOf(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return Utf8(WindowText(WindowOf(edit)).substr(start, end - start));
}

bool IsDown(const TButton& button)
{
    return (SendMessageW(WindowOf(button), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

bool IsBold(const TButton& button)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(WindowOf(button), WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font.lfWeight >= FW_BOLD;
}

std::string Caption(const TButton& button)
{
    return Utf8(WindowText(WindowOf(button)));
}

std::string Caption(const TForm& form)
{
    return Utf8(WindowText(form.Peer().window));
}

std::string TaskBarName(const TForm& form)
{
    // The task bar shows unowned windows: the form's owner, if it has one.
    HWND owner = GetWindow(form.Peer().window, GW_OWNER);
    return Utf8(WindowText(owner != nullptr ? owner : form.Peer().window));
}

double ScreenDpi()
{
    return ::ScreenDpi();
}

void ChangeResolution(TForm& form, int dpi)
{
    HWND window = form.Peer().window;
    RECT frame;
    GetWindowRect(window, &frame);
    SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    if (!SendMessageW(window, WM_GETDPISCALEDSIZE, WPARAM(dpi), reinterpret_cast<LPARAM>(&size))) {
        // A window that does not answer is scaled with the resolution.
        size.cx = MulDiv(size.cx, dpi, int(form.Peer().dpi));
        size.cy = MulDiv(size.cy, dpi, int(form.Peer().dpi));
    }
    RECT suggested{frame.left, frame.top, frame.left + size.cx, frame.top + size.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    Pump();
}

namespace {
int IconWidth(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

IconSizes ClassIcons(HWND window)
{
    return {IconWidth(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON))),
            IconWidth(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM)))};
}
} // namespace

IconSizes FormIcons(const TForm& form)
{
    return ClassIcons(form.Peer().window);
}

IconSizes TaskBarIcons()
{
    return ClassIcons(ApplicationWindow());
}

IconSizes SystemIconSizes()
{
    return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON)};
}

TBounds ClientBounds(const TForm& form)
{
    RECT client;
    GetClientRect(form.Peer().window, &client);
    POINT origin{0, 0};
    ClientToScreen(form.Peer().window, &origin);
    return {origin.x, origin.y, client.right, client.bottom};
}

TBounds BoundsOf(const TControl& control)
{
    if (const DrawnShape* shape = control.Peer().shape) {
        const RECT& bounds = shape->bounds;
        return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
    }
    RECT bounds;
    GetWindowRect(WindowOf(control), &bounds);
    MapWindowPoints(nullptr, GetParent(WindowOf(control)), reinterpret_cast<POINT*>(&bounds), 2);
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

uint32_t ColourAt(const TForm& form, int x, int y)
{
    // What the form has drawn there, read from its own surface rather than from the screen:
    // the window manager may not have put a window just restored back on the screen yet (Wine
    // says it is restored at once), and the screen there was still the desktop's black.
    HWND window = form.Peer().window;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    HDC drawn = GetDC(window);
    const COLORREF colour = GetPixel(drawn, x, y);
    ReleaseDC(window, drawn);
    return (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}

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
