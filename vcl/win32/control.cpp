#include "vcl/control.h"

#include "peers.h"

TControl::TControl(std::string name, std::unique_ptr<ControlPeer> peer) : name_(std::move(name)), peer_(std::move(peer))
{
    // The form's window procedure finds the control behind a notification by this.
    if (peer_->window != nullptr) SetWindowLongPtrW(peer_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer_.get()));
}

TControl::~TControl()
{
    if (IsWindow(peer_->window)) SetWindowLongPtrW(peer_->window, GWLP_USERDATA, 0);
}

bool TControl::Visible() const
{
    if (const DrawnShape* shape = peer_->shape) return shape->visible;
    // The style bit is the control's own; IsWindowVisible would also ask its parent.
    return (GetWindowLongPtrW(peer_->window, GWL_STYLE) & WS_VISIBLE) != 0;
}

void TControl::SetVisible(bool visible)
{
    if (DrawnShape* shape = peer_->shape) {
        if (shape->visible == visible) return;
        shape->visible = visible;
        InvalidateRect(peer_->form, &shape->bounds, TRUE);
        return;
    }
    ShowWindow(peer_->window, visible ? SW_SHOWNA : SW_HIDE);
}

ControlPeer* PeerOf(HWND control)
{
    return reinterpret_cast<ControlPeer*>(GetWindowLongPtrW(control, GWLP_USERDATA));
}
