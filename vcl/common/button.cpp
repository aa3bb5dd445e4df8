// What every backend's TButton shares: its handlers, each run inside the handler boundary.
#include "vcl/button.h"

#include "handler_boundary.h"

void TButton::Pressed()
{
    if (OnClick) InvokeHandler([this] { OnClick(this); });
}

void TButton::KeyPressed(uint16_t& key, TShiftState shift)
{
    if (OnKeyDown) InvokeHandler([&] { OnKeyDown(this, key, shift); });
}
