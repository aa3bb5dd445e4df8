#include "vcl/edit.h"

#include "handler_boundary.h"
#include "peers.h"
#include "text.h"

TEdit::TEdit(std::string name, std::unique_ptr<ControlPeer> peer) : TControl(std::move(name), std::move(peer))
{
    // The edit control raises EN_CHANGE inside WM_SETTEXT and inside each edit, before
    // either returns, and also when an edit puts back the very text that was there (a
    // selection typed over with itself); that is no change here. The text is recorded
    // before the handler runs, so changes the handler makes compare against the right one.
    Peer().changed = [this, notified = WindowText(Peer().window)]() mutable {
        std::wstring text = WindowText(Peer().window);
        if (text == notified) return;
        notified = std::move(text);
        if (OnChange) InvokeHandler([this] { OnChange(this); });
    };
}

std::string TEdit::Text() const
{
    return Utf8(WindowText(Peer().window));
}

void TEdit::SetText(const std::string& text)
{
    const std::wstring newText = Wide(text);
    if (newText == WindowText(Peer().window)) return;
    SetWindowTextW(Peer().window, newText.c_str());
}
