// The main window's description: its properties and its controls in creation order.
// Bounds are {left, top, width, height} in pixels at 96 dpi.
#include "ui/Unit1.h"

#include "vcl/form_description.h"

namespace {

const WindowDescription kWindow{
    .Name = "frm",
    .Caption = "ДЕЛИТЕЛЬ ДРОБЕЙ!",
    .Left = 197,
    .Top = 136,
    .ClientWidth = 314,
    .ClientHeight = 130,
    .Font = {.Family = "MS Sans Serif", .PixelHeight = 11, .Bold = false},
};

const ControlRecord<Tfrm> kControls[] = {
    ShapeRecord<Tfrm>{.Name = "Shape1", .Field = &Tfrm::Shape1, .Bounds = {136, 64, 41, 1}, .PenWidth = 10},
    ShapeRecord<Tfrm>{.Name = "Shape2", .Field = &Tfrm::Shape2, .Bounds = {136, 88, 41, 1}, .PenWidth = 10},
    ShapeRecord<Tfrm>{.Name = "Shape3", .Field = &Tfrm::Shape3, .Bounds = {8, 72, 113, 1}, .PenWidth = 1},
    ShapeRecord<Tfrm>{.Name = "lin", .Field = &Tfrm::lin, .Bounds = {192, 72, 105, 1}, .PenWidth = 1},
    EditRecord<Tfrm>{.Name = "ec1", .Field = &Tfrm::ec1, .Bounds = {8, 40, 113, 21}, .Text = "1", .TabOrder = 0,
                     .OnChange = &Tfrm::ec1Change, .AccessibleName = "Числитель"},
    EditRecord<Tfrm>{.Name = "ez1", .Field = &Tfrm::ez1, .Bounds = {8, 80, 113, 21}, .Text = "2", .TabOrder = 1,
                     .OnChange = &Tfrm::ez1Change, .AccessibleName = "Знаменатель"},
    EditRecord<Tfrm>{.Name = "ez2", .Field = &Tfrm::ez2, .Bounds = {192, 80, 105, 21}, .Text = "2", .TabOrder = 2,
                     .AccessibleName = "Знаменатель результата"},
    EditRecord<Tfrm>{.Name = "ec2", .Field = &Tfrm::ec2, .Bounds = {192, 40, 105, 21}, .Text = "1", .TabOrder = 3,
                     .AccessibleName = "Числитель результата"},
    ButtonRecord<Tfrm>{.Name = "Button1", .Field = &Tfrm::Button1, .Bounds = {296, 0, 17, 17}, .Caption = "?",
                       .Bold = true, .TabOrder = 4, .OnClick = &Tfrm::Button1Click,
                       .OnKeyDown = &Tfrm::Button1KeyDown, .AccessibleName = "О программе",
                       .AccessibleDescription = "Об авторе; пробел — посвящение"},
};

} // namespace

Tfrm::Tfrm() : TForm(kWindow)
{
    CreateControls<Tfrm>(*this, kControls);
}
