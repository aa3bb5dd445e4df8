#include "vcl/edit.h"

#include "vcl/application.h"

#include "peers.h"
#include "text.h"

#include <commctrl.h>

namespace {

// Wine's edit control takes time that grows with the square of its text's length: a paste of
// 4,096 characters into the window took 76-123 ms with its repaint, a keystroke in 32,000 a
// second, a paste of 2,000,000 minutes. At half that, every keystroke and paste answers in
// about a third of 100 ms there, with room for a slower machine; and no number needs more (a
// number is at most eleven characters after its leading spaces and zeros). Windows' own
// control is quicker; the bound is the slowest platform's.
const size_t kLongestText = 2048;

// What a paste would insert: a one-line edit control takes the clipboard's text up to its
// first line break.
size_t PastedLength(HWND edit)
{
    size_t length = 0;
    if (!OpenClipboard(edit)) return 0;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            while (text[length] != L'\0' && text[length] != L'\n') ++length;
            if (length > 0 && text[length] == L'\n' && text[length - 1] == L'\r') --length;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return length;
}

// The text's length once `inserted` characters replace the selection.
size_t LengthAfter(HWND edit, size_t inserted)
{
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return size_t(GetWindowTextLengthW(edit)) - (end - start) + inserted;
}

// Refuses, whole, an insertion that would make the text longer than the bound, and says so.
LRESULT CALLBACK BoundLength(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    size_t inserted = 0;
    if (message == WM_PASTE) inserted = PastedLength(edit);
    else if (message == WM_CHAR && wParam >= L' ' && wParam != 0x7F /* Ctrl+Backspace */) inserted = 1;
    if (inserted > 0 && LengthAfter(edit, inserted) > kLongestText) {
        Application->HandleException("Поле вмещает не больше " + std::to_string(kLongestText) + " знаков");
        return 0;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace

TEdit::TEdit(std::string name, std::unique_ptr<ControlPeer> peer) : TControl(std::move(name), std::move(peer))
{
    // The edit control raises EN_CHANGE inside WM_SETTEXT and inside each edit, before
    // either returns, and also when an edit puts back the very text that was there.
    told_ = Text();
    Peer().changed = [this] { TextReported(); };
    SetWindowSubclass(Peer().window, BoundLength, 0, 0);
}

size_t TEdit::LongestText()
{
    return kLongestText;
}

std::string TEdit::Text() const
{
    return Utf8(WindowText(Peer().window));
}

void TEdit::PutText(const std::string& text)
{
    SetWindowTextW(Peer().window, Wide(text).c_str());
}
