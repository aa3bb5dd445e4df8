#include "vcl/control.h"

#include <QWidget>

TControl::TControl(QWidget* widget) : widget_(widget) {}

std::string TControl::Name() const
{
    return widget_->objectName().toStdString();
}

bool TControl::Visible() const
{
    return !widget_->isHidden();
}

void TControl::SetVisible(bool visible)
{
    widget_->setVisible(visible);
}
