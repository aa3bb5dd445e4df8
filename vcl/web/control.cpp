#include "vcl/control.h"

#include "dom.h"
#include "peers.h"

#include <unordered_map>

namespace {
// Events name elements; a control that is gone is simply not found.
std::unordered_map<int, ControlPeer*>& Peers()
{
    static auto* peers = new std::unordered_map<int, ControlPeer*>;
    return *peers;
}
} // namespace

ControlPeer::ControlPeer(int node) : node(node)
{
    Peers()[node] = this;
}

ControlPeer::~ControlPeer()
{
    Peers().erase(node);
}

ControlPeer* PeerOf(int node)
{
    const auto found = Peers().find(node);
    return found == Peers().end() ? nullptr : found->second;
}

TControl::TControl(std::string name, std::unique_ptr<ControlPeer> peer) : name_(std::move(name)), peer_(std::move(peer)) {}

TControl::~TControl() = default;

bool TControl::Visible() const
{
    return vclweb_visible(peer_->node) != 0;
}

void TControl::SetVisible(bool visible)
{
    vclweb_set_visible(peer_->node, visible ? 1 : 0);
}
