// TForm: a fixed-size top-level window that owns its controls.
//
// A form is built from a description (see form_description.h): the window's properties
// first, then its controls in creation order. Positions and sizes are design pixels at
// 96 dpi; on a screen whose logical resolution differs, the font is scaled by the ratio of
// the resolutions and every size by the ratio of the scaled font to the designed one, so
// text keeps its room. The window cannot be resized or maximised; it can be minimised.
// The description's texts are copied: it need not outlive the form.
#pragma once

#include "vcl/button.h"
#include "vcl/edit.h"
#include "vcl/shape.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The platform's window behind a TForm; each backend defines it.
class FormPeer;

struct FontDescription {
    std::string_view Family; // tried first; a Cyrillic-capable sans-serif stands in for it
    int PixelHeight;
    bool Bold;
};

struct WindowDescription {
    std::string_view Name;
    std::string_view Caption;
    int Left, Top; // where the window's frame first appears, in screen pixels
    int ClientWidth, ClientHeight;
    FontDescription Font;
};

// The factor by which a form designed at 96 dpi with a font of designPixelHeight is scaled
// for a screen of the given logical dpi.
double ScaleForResolution(int designPixelHeight, double logicalDpi);

class TForm : public TObject {
public:
    explicit TForm(const WindowDescription& description);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    void Show();

    // Tells a screen reader the text once, in passing, while the focus stays where it is
    // (a result that changed, say). Nothing changes on the screen.
    void Announce(const std::string& text);

    // Controls are made in creation order; a later control lies above an earlier one.
    // An edit's text is in place before anyone can attach OnChange, so creating it
    // raises nothing.
    TEdit* AddEdit(std::string_view name, TBounds bounds, std::string_view text, std::string_view accessibleName);
    TShape* AddShape(std::string_view name, TBounds bounds, int penWidth);
    TButton* AddButton(std::string_view name, TBounds bounds, std::string_view caption, bool bold,
                       std::string_view accessibleName = {}, std::string_view accessibleDescription = {});

    // Tab goes through the controls in this order; the first has the focus at start.
    void SetTabOrder(const std::vector<TControl*>& order);

    // The factor the design is scaled by on this screen (1 at 96 dpi).
    double Scale() const { return scale_; }
    const std::string& Name() const { return name_; }
    // Every control, in creation order.
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
    FormPeer& Peer() const { return *peer_; }

private:
    friend class FormPeer; // lays the form out again when the screen's resolution changes

    template <class Control>
    Control* Keep(std::unique_ptr<Control> control);

    std::string name_;
    double scale_ = 1.0;
    std::unique_ptr<FormPeer> peer_;
    std::vector<std::unique_ptr<TControl>> controls_;
};

template <class Control>
Control* TForm::Keep(std::unique_ptr<Control> control)
{
    Control* kept = control.get();
    controls_.push_back(std::move(control));
    return kept;
}
