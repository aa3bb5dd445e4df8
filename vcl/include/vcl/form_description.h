// A form's description as data: the window's properties and one record per control, in
// creation order. Handlers are the form's member functions, so the compiler checks each
// one against the event it is attached to.
//
//   const ControlRecord<Tfrm> controls[] = {
//       EditRecord<Tfrm>{.Name = "ec1", .Field = &Tfrm::ec1, .Bounds = {8, 40, 113, 21},
//                        .Text = "1", .TabOrder = 0, .OnChange = &Tfrm::ec1Change},
//   };
//   CreateControls(*this, controls);   // in Tfrm's constructor, after TForm's
#pragma once

#include "vcl/form.h"

#include <algorithm>
#include <span>
#include <utility>
#include <variant>
#include <vector>

// A control's place in the tab order. It has no default on purpose: a record that can take
// the focus must say where it stands, or it does not compile.
struct TabIndex {
    constexpr TabIndex(int value) : Value(value) {}
    int Value;
};

template <class Form>
struct ShapeRecord {
    std::string_view Name;
    TShape* Form::*Field;
    TBounds Bounds;
    int PenWidth = 1;
};

template <class Form>
struct EditRecord {
    std::string_view Name;
    TEdit* Form::*Field;
    TBounds Bounds;
    std::string_view Text;
    TabIndex TabOrder;
    void (Form::*OnChange)(TObject*) = nullptr;
    std::string_view AccessibleName = {};
};

template <class Form>
struct ButtonRecord {
    std::string_view Name;
    TButton* Form::*Field;
    TBounds Bounds;
    std::string_view Caption;
    bool Bold = false;
    TabIndex TabOrder;
    void (Form::*OnClick)(TObject*) = nullptr;
    void (Form::*OnKeyDown)(TObject*, uint16_t&, TShiftState) = nullptr;
    std::string_view AccessibleName = {};        // what a screen reader calls it
    std::string_view AccessibleDescription = {};  // and what it adds on request
};

template <class Form>
using ControlRecord = std::variant<ShapeRecord<Form>, EditRecord<Form>, ButtonRecord<Form>>;

// Makes the controls on form, stores each in its field, attaches its handlers (after its
// text is in place, so creation raises no change) and sets the tab order.
template <class Form>
void CreateControls(Form& form, std::span<const ControlRecord<Form>> records)
{
    std::vector<std::pair<int, TControl*>> tabStops;
    for (const ControlRecord<Form>& record : records) {
        if (const auto* shape = std::get_if<ShapeRecord<Form>>(&record)) {
            form.*(shape->Field) = form.AddShape(shape->Name, shape->Bounds, shape->PenWidth);
        } else if (const auto* edit = std::get_if<EditRecord<Form>>(&record)) {
            TEdit* control = form.AddEdit(edit->Name, edit->Bounds, edit->Text, edit->AccessibleName);
            form.*(edit->Field) = control;
            if (auto handler = edit->OnChange) control->OnChange = [&form, handler](TObject* sender) { (form.*handler)(sender); };
            tabStops.emplace_back(edit->TabOrder.Value, control);
        } else if (const auto* button = std::get_if<ButtonRecord<Form>>(&record)) {
            TButton* control = form.AddButton(button->Name, button->Bounds, button->Caption, button->Bold,
                                              button->AccessibleName, button->AccessibleDescription);
            form.*(button->Field) = control;
            if (auto handler = button->OnClick) control->OnClick = [&form, handler](TObject* sender) { (form.*handler)(sender); };
            if (auto handler = button->OnKeyDown)
                control->OnKeyDown = [&form, handler](TObject* sender, uint16_t& key, TShiftState shift) {
                    (form.*handler)(sender, key, shift);
                };
            tabStops.emplace_back(button->TabOrder.Value, control);
        }
    }
    std::stable_sort(tabStops.begin(), tabStops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TControl*> order;
    for (const auto& stop : tabStops) order.push_back(stop.second);
    form.SetTabOrder(order);
}
