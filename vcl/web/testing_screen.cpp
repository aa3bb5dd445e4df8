// What the page shows: its controls' state and captions, their places and its pixels.
#include "vcl/testing.h"

#include "vcl/button.h"
#include "vcl/edit.h"

#include "peers.h"
#include "testing_runner.h"

namespace vcltest {

TControl* Focused(const TForm& form)
{
    const int node = vcltest_focused_node();
    for (const auto& control : form.Controls())
        if (control->Peer().node == node) return control.get();
    return nullptr;
}

std::string SelectedText(const TEdit& edit)
{
    return Read(edit, "selected");
}

bool IsDown(const TButton& button)
{
    return vcltest_state(button.Peer().node, "down") == 1;
}

bool IsBold(const TButton& button)
{
    return vcltest_state(button.Peer().node, "bold") == 1;
}

std::string Caption(const TButton& button)
{
    return Read(button, "caption");
}

std::string Caption(const TForm& form)
{
    return Read(form, "caption");
}

// An installed web app is called by its name; the page names its application so.
std::string TaskBarName(const TForm& form)
{
    return Read(form, "application");
}

// CSS pixels: 96 to the inch, whatever the screen; the browser scales them.
double ScreenDpi()
{
    return 96.0;
}

TBounds ClientBounds(const TForm& form)
{
    int bounds[4];
    vcltest_bounds(form.Peer().node, bounds);
    return {bounds[0], bounds[1], bounds[2], bounds[3]};
}

TBounds BoundsOf(const TControl& control)
{
    int bounds[4];
    vcltest_bounds(control.Peer().node, bounds);
    return {bounds[0], bounds[1], bounds[2], bounds[3]};
}

uint32_t ColourAt(const TForm& form, int x, int y)
{
    double point[2];
    vcltest_client_point(form.Peer().node, x, y, point);
    return uint32_t(Drive("colour", {}, point[0], point[1]));
}

} // namespace vcltest
