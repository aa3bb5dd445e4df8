// The small forms the layer's tests build, shared by the tests of every backend and of Qt
// alone.
#pragma once

#include "vcl/form.h"
#include "vcl/form_description.h"

inline const WindowDescription kTestWindow{
    .Name = "testForm", .Caption = "Проба", .Left = 10, .Top = 10, .ClientWidth = 200, .ClientHeight = 100,
    .Font = {.Family = "MS Sans Serif", .PixelHeight = 11, .Bold = false}};

// Two edits holding "1" and "2" and a bold "?" button, in that tab order.
class ProbeForm : public TForm {
public:
    ProbeForm() : TForm(kTestWindow)
    {
        first = AddEdit("first", {8, 8, 100, 21}, "1", "Первое");
        second = AddEdit("second", {8, 40, 100, 21}, "2", "Второе");
        button = AddButton("button", {150, 8, 17, 17}, "?", true);
        SetTabOrder({first, second, button});
    }

    TEdit* first;
    TEdit* second;
    TButton* button;
};

// Three edits holding "1", "2" and "3", made in that order and tabbed through the other way
// round.
class ReorderedForm : public TForm {
public:
    ReorderedForm() : TForm(kTestWindow)
    {
        one = AddEdit("one", {8, 8, 100, 21}, "1", "Один");
        two = AddEdit("two", {8, 40, 100, 21}, "2", "Два");
        three = AddEdit("three", {8, 72, 100, 21}, "3", "Три");
        SetTabOrder({three, two, one});
    }

    TEdit* one;
    TEdit* two;
    TEdit* three;
};

// A form made from a description, as the program's window is, whose edit's handler counts
// every notification it gets.
class DescribedForm : public TForm {
public:
    DescribedForm() : TForm(kTestWindow)
    {
        const ControlRecord<DescribedForm> records[] = {
            EditRecord<DescribedForm>{.Name = "edit", .Field = &DescribedForm::edit, .Bounds = {8, 8, 100, 21},
                                      .Text = "7", .TabOrder = 0, .OnChange = &DescribedForm::editChange,
                                      .AccessibleName = "Поле"},
        };
        CreateControls<DescribedForm>(*this, records);
    }
    void editChange(TObject*) { ++changes; }

    TEdit* edit = nullptr;
    int changes = 0;
};
