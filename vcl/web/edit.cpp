#include "vcl/edit.h"

#include "dom.h"
#include "peers.h"

TEdit::TEdit(std::string name, std::unique_ptr<ControlPeer> peer) : TControl(std::move(name), std::move(peer))
{
    // The browser raises "input" after every edit, also one that puts back the very text that
    // was there (a selected "0" typed over with "0").
    told_ = Text();
    Peer().changed = [this] { TextReported(); };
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

void TEdit::PutText(const std::string& text)
{
    // Setting an input's value raises no event: the change is told here, before returning.
    vclweb_set_value(Peer().node, text.c_str());
    Peer().changed();
}
