#include "ui/Unit1.h"

#include "fraction/fraction.h"
#include "vcl/dialogs.h"

#include <string>

Tfrm* frm = nullptr;

namespace {
const char* const kNotUnderstood = "Я воощето ни понял!!";
const char* const kResetText = "1";
// Two lines joined by a lone carriage return, as the message box expects.
const char* const kAbout = "Новосибирск, Квотлин К., 2003, гр. ПМ-11\rСОКРАЩАЕМ ДРОБИ и делим!";
const char* const kDedication = "Зуве Ш.";
const uint16_t kSpaceKey = 32;

// While the error path puts the inputs back to "1", the result changes too; the message box
// has already told the user what happened, so that change is not announced as well.
int resetting = 0;

// What a screen reader says of the result side: "результат: 3 / 4", or "результат: 3".
std::string SpokenResult()
{
    std::string spoken = "результат: " + frm->ec2->Text();
    if (frm->ez2->Visible()) spoken += " / " + frm->ez2->Text();
    return spoken;
}
} // namespace

void Calculate()
{
    const std::string spokenBefore = SpokenResult();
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
        ++resetting;
        frm->ec1->SetText(kResetText);
        frm->ez1->SetText(kResetText);
        --resetting;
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
    // The result is spoken while the focus stays in the input, once, and only if it changed.
    if (const std::string spoken = SpokenResult(); resetting == 0 && spoken != spokenBefore) frm->Announce(spoken);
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
