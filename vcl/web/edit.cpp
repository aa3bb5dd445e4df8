#include "vcl/edit.h"

#include "dom.h"
#include "handler_boundary.h"
#include "peers.h"

TEdit::TEdit(std::string name, std::unique_ptr<ControlPeer> peer) : TControl(std::move(name), std::move(peer))
{
    // The browser raises "input" after every edit, also one that puts back the very text that
    // was there (a selected "0" typed over with "0"): that is no change here. The text is
    // recorded before the handler runs, so changes the handler makes compare against the
    // right one.
    Peer().changed = [this, notified = Text()]() mutable {
        std::string text = Text();
        if (text == notified) return;
        notified = std::move(text);
        if (OnChange) InvokeHandler([this] { OnChange(this); });
    };
}

// The browser's input keeps pace with any length a user can paste.
size_t TEdit::LongestText()
{
    return 0;
}

std::string TEdit::Text() const
{
    return TakeDomText(vclweb_value(Peer().node));
}

void TEdit::SetText(const std::string& text)
{
    if (text == Text()) return;
    // Setting an input's value raises no event: the change is told here, before returning.
    vclweb_set_value(Peer().node, text.c_str());
    Peer().changed();
}
