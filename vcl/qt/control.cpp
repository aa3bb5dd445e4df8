/*
 * Keeps a control's name, and leaves its visibility to the Qt widget.
 */
#include "vcl/control.h"

#include "peers.h"

#include <QWidget>

TControl::TControl(std::string name, std::unique_ptr<ControlPeer> peer) : name_(std::move(name)), peer_(std::move(peer))
{
    peer_->widget->setObjectName(QString::fromStdString(name_));
}

TControl::~TControl() = default;

bool TControl::Visible() const
{
    // isVisible() would be false until the parent window is shown.
    return !peer_->widget->isHidden();
}

void TControl::SetVisible(bool visible)
{
    peer_->widget->setVisible(visible);
}
