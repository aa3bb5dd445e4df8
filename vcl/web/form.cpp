#include "vcl/form.h"

#include "dom.h"
#include "peers.h"

#include <string>

// Sizes are CSS pixels, which the browser already scales for the screen (and the page's zoom):
// the design is laid out as it stands.
TForm::TForm(const WindowDescription& description)
    : name_(description.Name), scale_(1.0), peer_(std::make_unique<FormPeer>())
{
    peer_->node = vclweb_create_form(std::string(description.Caption).c_str(), description.Left, description.Top,
                                     description.ClientWidth, description.ClientHeight, description.Font.PixelHeight);
}

TForm::~TForm()
{
    controls_.clear(); // no event finds them from here on
    vclweb_destroy_form(peer_->node);
}

void TForm::Show()
{
    vclweb_show_form(peer_->node);
}

void TForm::Announce(const std::string& text)
{
    vclweb_announce(peer_->node, text.c_str());
}

TEdit* TForm::AddEdit(std::string_view name, TBounds bounds, std::string_view text, std::string_view accessibleName)
{
    const int node = vclweb_create_edit(peer_->node, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                                        std::string(text).c_str(), std::string(accessibleName).c_str());
    return Keep(std::make_unique<TEdit>(std::string(name), std::make_unique<ControlPeer>(node)));
}

TShape* TForm::AddShape(std::string_view name, TBounds bounds, int penWidth)
{
    const int node = vclweb_create_shape(peer_->node, bounds.Left, bounds.Top, bounds.Width, bounds.Height, penWidth);
    return Keep(std::make_unique<TShape>(std::string(name), std::make_unique<ControlPeer>(node)));
}

TButton* TForm::AddButton(std::string_view name, TBounds bounds, std::string_view caption, bool bold,
                          std::string_view accessibleName, std::string_view accessibleDescription)
{
    const int node = vclweb_create_button(peer_->node, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                                          std::string(caption).c_str(), bold ? 1 : 0,
                                          std::string(accessibleName).c_str(),
                                          std::string(accessibleDescription).c_str());
    return Keep(std::make_unique<TButton>(std::string(name), std::make_unique<ControlPeer>(node)));
}

void TForm::SetTabOrder(const std::vector<TControl*>& order)
{
    std::vector<int> nodes;
    for (const TControl* control : order) nodes.push_back(control->Peer().node);
    vclweb_set_tab_order(peer_->node, nodes.data(), int(nodes.size()));
}
