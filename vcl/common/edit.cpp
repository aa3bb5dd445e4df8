// What every backend's TEdit shares: the "no change" rule (vcl/edit.h).
#include "vcl/edit.h"

#include "handler_boundary.h"

void TEdit::SetText(const std::string& text)
{
    if (text == Text()) return;
    PutText(text);
}

void TEdit::TextReported()
{
    std::string text = Text();
    if (text == told_) return;
    told_ = std::move(text);
    if (OnChange) InvokeHandler([this] { OnChange(this); });
}
