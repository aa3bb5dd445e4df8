// TControl: what every control on a form has — a name and visibility. Its place and size
// are fixed by the form's description when the form makes it.
//
// A control is owned by its form. Behind it is the platform's own control (its peer), which
// the form's window owns; the control keeps what it needs of the peer and never outlives
// the window. Visible() is the control's own flag, so it reads correctly before the window
// is first shown.
#pragma once

#include "vcl/classes.h"

#include <memory>
#include <string>

// The platform's control behind a TControl; each backend defines it.
class ControlPeer;

class TControl : public TObject {
public:
    TControl(std::string name, std::unique_ptr<ControlPeer> peer);
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::string& Name() const { return name_; }
    bool Visible() const;
    void SetVisible(bool visible);

    ControlPeer& Peer() const { return *peer_; }

private:
    std::string name_;
    std::unique_ptr<ControlPeer> peer_;
};
