// TControl: what every control on a form has — a name and visibility. Its place and size
// are fixed by the form's description when the form makes it.
//
// A control is owned by its form and wraps one Qt widget that the form's window owns; the
// control never deletes its widget. Visible() is the control's own flag, so it reads
// correctly before the window is first shown.
#pragma once

#include "vcl/classes.h"

#include <string>

class QWidget;

class TControl : public TObject {
public:
    explicit TControl(QWidget* widget);
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    std::string Name() const;
    bool Visible() const;
    void SetVisible(bool visible);

    QWidget* Widget() const { return widget_; }

private:
    QWidget* widget_;
};
