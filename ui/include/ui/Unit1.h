// The main window: a fraction typed on the left, its reduced form on the right.
//
// Calculate runs after every change of either input. It shows the fraction in lowest terms
// (ec2 over ez2, with the bar lin), or a whole number alone in ec2 with ez2 and lin hidden.
// Text that is not a number brings up a message and sets both inputs back to "1"; those
// resets run Calculate again through the inputs' change notifications. A zero denominator
// and -2147483648 over -1 are not caught here: they reach the general error report, and
// the window keeps what it showed. A result that changed is announced to screen readers
// ("результат: 3 / 4"), except while the error path resets the inputs: its message box has
// said it.
#pragma once

#include "vcl/form.h"

#include <cstdint>

class Tfrm : public TForm {
public:
    Tfrm();

    // Controls, in declaration order.
    TEdit* ec1 = nullptr;     // numerator input
    TEdit* ez1 = nullptr;     // denominator input
    TShape* Shape1 = nullptr; // upper bar of the equals sign
    TShape* Shape2 = nullptr; // lower bar of the equals sign
    TShape* Shape3 = nullptr; // bar of the typed fraction
    TEdit* ez2 = nullptr;     // result denominator; hidden when the result is whole
    TEdit* ec2 = nullptr;     // result numerator, or the whole result
    TShape* lin = nullptr;    // bar of the result; hidden when the result is whole
    TButton* Button1 = nullptr; // "?"

    // Handlers.
    void ec1Change(TObject* Sender);
    void ez1Change(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
};

// The one window; set when the application creates it.
extern Tfrm* frm;

// Updates the result side of frm from its two inputs.
void Calculate();
