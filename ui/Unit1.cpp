#include "ui/Unit1.h"

#include "fraction/fraction.h"
#include "vcl/dialogs.h"

Tfrm* frm = nullptr;

namespace {
const char* const kNotUnderstood = "Я воощето ни понял!!";
const char* const kResetText = "1";
// Two lines joined by a lone carriage return, as the message box expects.
const char* const kAbout = "Новосибирск, Квотлин К., 2003, гр. ПМ-11\rСОКРАЩАЕМ ДРОБИ и делим!";
const char* const kDedication = "Зуве Ш.";
const uint16_t kSpaceKey = 32;
} // namespace

void Calculate()
{
    FractionOutcome outcome;
    try {
        const int32_t numerator = StrToInt(frm->ec1->Text());
        const int32_t denominator = StrToInt(frm->ez1->Text());
        // A zero denominator or the overflowing pair throws from here, past the catch
        // below, with the results untouched.
        outcome = ReduceFraction(numerator, denominator);
    } catch (const EConvertError&) {
        ShowMessage(kNotUnderstood);
        // Each reset that changes a text runs Calculate again before it returns.
        frm->ec1->SetText(kResetText);
        frm->ez1->SetText(kResetText);
        return;
    }

    if (outcome.Whole) {
        frm->ez2->SetVisible(false);
        frm->lin->SetVisible(false);
        frm->ec2->SetText(IntToStr(outcome.Numerator));
    } else {
        frm->ez2->SetVisible(true);
        frm->lin->SetVisible(true);
        frm->ec2->SetText(IntToStr(outcome.Numerator));
        frm->ez2->SetText(IntToStr(outcome.Denominator));
    }
}

void Tfrm::ec1Change(TObject*)
{
    Calculate();
}

void Tfrm::ez1Change(TObject*)
{
    Calculate();
}

void Tfrm::Button1Click(TObject*)
{
    ShowMessage(kAbout);
}

void Tfrm::Button1KeyDown(TObject*, uint16_t& Key, TShiftState)
{
    if (Key == kSpaceKey) ShowMessage(kDedication);
}
