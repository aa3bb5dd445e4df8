/*
 * Passes the widget straight to TControl; a shape adds no construction steps.
 */
#include "vcl/shape.h"

TShape::TShape(QWidget* widget) : TControl(widget) {}
