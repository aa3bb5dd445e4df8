#include "vcl/button.h"

#include "vcl/handler_boundary.h"
#include "vcl/widgets.h"

TButton::TButton(ButtonWidget* widget) : TControl(widget)
{
    QObject::connect(widget, &QPushButton::clicked, widget, [this] {
        if (OnClick) InvokeHandler([this] { OnClick(this); });
    });
    widget->keyDown = [this](uint16_t& key, TShiftState shift) {
        if (OnKeyDown) InvokeHandler([&] { OnKeyDown(this, key, shift); });
    };
}
