// The widget layer on its own, on every backend: the edit's change notification rules, the
// handler boundary and the general error report, ShowMessage, the button's keys and click,
// the tab order, and the scale for a screen. Driven through vcl/testing.h.
#include "vcl/application.h"
#include "vcl/dialogs.h"
#include "vcl/form.h"
#include "vcl/testing.h"

#include "test_forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The application the layer's table starts is titled as Kvotla's is: its boxes' captions below.
const char* const vcltest::kTestApplicationTitle = "Kvotla";

namespace {

using vcltest::Key;
using Texts = std::vector<std::string>;

struct ThrowsInt {};

class Layer : public testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<ProbeForm>();
        first = form->first;
        second = form->second;
        button = form->button;
        boxes = std::make_unique<vcltest::BoxWatcher>();
        ASSERT_TRUE(vcltest::ShowAndWait(*form));
    }

    void TearDown() override
    {
        const Texts unexpected = boxes->TakeSummaries();
        boxes.reset();
        form.reset();
        EXPECT_EQ(unexpected, Texts{}) << "boxes nobody checked";
    }

    std::unique_ptr<ProbeForm> form;
    TEdit* first = nullptr;
    TEdit* second = nullptr;
    TButton* button = nullptr;
    std::unique_ptr<vcltest::BoxWatcher> boxes;
};

// --- change notification ---

TEST_F(Layer, SettingADifferentTextNotifiesOnceBeforeReturning)
{
    Texts seen;
    first->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, first);
        seen.push_back(first->Text());
    };
    first->SetText("42");
    EXPECT_EQ(seen, Texts{"42"}); // the handler ran inside SetText
}

TEST_F(Layer, SettingTheSameTextNotifiesNothing)
{
    int changes = 0;
    first->OnChange = [&](TObject*) { ++changes; };
    first->SetText("1");
    EXPECT_EQ(changes, 0);
}

TEST_F(Layer, TypingOverASelectionWithTheSameTextNotifiesNothing)
{
    int changes = 0;
    first->OnChange = [&](TObject*) { ++changes; };
    ASSERT_EQ(vcltest::SelectedText(*first), "1");
    vcltest::Type("1");
    EXPECT_EQ(changes, 0);
    vcltest::Press(Key::Tab);
    vcltest::Press(Key::BackTab); // "1" selected again
    vcltest::Type("2");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(first->Text(), "2");
}

TEST_F(Layer, CreatingAnEditNotifiesNothing)
{
    DescribedForm described;
    EXPECT_EQ(described.changes, 0);
    EXPECT_EQ(described.edit->Text(), "7");
    EXPECT_EQ(described.edit->Name(), "edit");
    described.edit->SetText("8"); // the handler is attached all the same
    EXPECT_EQ(described.changes, 1);
}

TEST_F(Layer, EveryTypedKeyNotifies)
{
    Texts seen;
    first->OnChange = [&](TObject*) { seen.push_back(first->Text()); };
    vcltest::Type("-12");
    vcltest::Press(Key::Backspace);
    EXPECT_EQ(seen, (Texts{"-", "-1", "-12", "-1"}));
}

TEST_F(Layer, AHandlerMaySetTextsWhileNotified)
{
    // The program resets its inputs from inside a change handler; the nested change must
    // arrive, in order, before the outer set returns.
    Texts order;
    first->OnChange = [&](TObject*) {
        order.push_back("first:" + first->Text());
        if (first->Text() != "1") first->SetText("1");
    };
    second->OnChange = [&](TObject*) { order.push_back("second:" + second->Text()); };
    first->SetText("x");
    second->SetText("y");
    EXPECT_EQ(order, (Texts{"first:x", "first:1", "second:y"}));
    EXPECT_EQ(first->Text(), "1");
}

TEST_F(Layer, CyrillicTextRoundTrips)
{
    first->SetText("Дробь ½");
    EXPECT_EQ(first->Text(), "Дробь ½");
    vcltest::Paste(*second, "пять");
    EXPECT_EQ(second->Text(), "пять");
    vcltest::Type("ё"); // after the pasted text, where the caret is
    EXPECT_EQ(second->Text(), "пятьё");
}

// --- the longest text ---

// A box that takes any length keeps a long paste whole; a bounded one takes texts up to its
// bound, and refuses whole, with the error report, a paste or a keystroke past it: a cut
// number would read as another number.
TEST_F(Layer, TextsBeyondTheLongestAreRefusedWholeAndSaid)
{
    const size_t longest = TEdit::LongestText();
    if (longest == 0) {
        vcltest::Paste(*first, std::string(40000, ' ') + "7");
        EXPECT_EQ(first->Text(), std::string(40000, ' ') + "7");
        return;
    }
    int changes = 0;
    first->OnChange = [&](TObject*) { ++changes; };
    const std::string full(longest, '7');
    const Texts refused{"Kvotla | error | Поле вмещает не больше " + std::to_string(longest) + " знаков."};

    vcltest::Paste(*first, full);
    EXPECT_EQ(first->Text(), full);
    EXPECT_EQ(boxes->TakeSummaries(), Texts{});
    EXPECT_EQ(changes, 1);

    vcltest::Paste(*first, std::string(longest - 1, ' ') + "12"); // one too many, over the whole text
    EXPECT_EQ(first->Text(), full);
    EXPECT_EQ(boxes->TakeSummaries(), refused);

    vcltest::Press(Key::End);
    vcltest::Type("5");
    EXPECT_EQ(first->Text(), full);
    EXPECT_EQ(boxes->TakeSummaries(), refused);
    EXPECT_EQ(changes, 1);

    // Room made, the same key is taken; a paste of several lines counts its first line only.
    vcltest::Press(Key::Backspace);
    vcltest::Type("5");
    EXPECT_EQ(first->Text(), std::string(longest - 1, '7') + "5");
    vcltest::Paste(*second, "12\r\n" + std::string(longest, '9'));
    EXPECT_EQ(second->Text(), "12");
    EXPECT_EQ(boxes->TakeSummaries(), Texts{});
}

TEST_F(Layer, VisibilityIsTheControlsOwnFlag)
{
    EXPECT_TRUE(first->Visible());
    first->SetVisible(false);
    EXPECT_FALSE(first->Visible());
    first->SetVisible(true);
    EXPECT_TRUE(first->Visible());
}

// --- focus ---

TEST_F(Layer, FocusByTabSelectsTheWholeText)
{
    EXPECT_EQ(vcltest::Focused(*form), first);
    EXPECT_EQ(vcltest::SelectedText(*first), "1");
    vcltest::Press(Key::Tab);
    EXPECT_EQ(vcltest::Focused(*form), second);
    EXPECT_EQ(vcltest::SelectedText(*second), "2");
    vcltest::Press(Key::Tab);
    EXPECT_EQ(vcltest::Focused(*form), button);
    vcltest::Press(Key::Tab);
    EXPECT_EQ(vcltest::Focused(*form), first);
    vcltest::Press(Key::BackTab);
    EXPECT_EQ(vcltest::Focused(*form), button);
}

// The tab order is the one asked for, not the order the controls were made in.
TEST(TabOrder, IsTheOneAskedFor)
{
    ReorderedForm form;
    ASSERT_TRUE(vcltest::ShowAndWait(form));
    const std::vector<TEdit*> expected{form.three, form.two, form.one, form.three};
    for (TEdit* edit : expected) {
        EXPECT_EQ(vcltest::Focused(form), edit) << edit->Name();
        EXPECT_EQ(vcltest::SelectedText(*edit), edit->Text());
        vcltest::Press(Key::Tab);
    }
    vcltest::Press(Key::BackTab);
    vcltest::Press(Key::BackTab);
    EXPECT_EQ(vcltest::Focused(form), form.one);
}

TEST_F(Layer, FocusAsByAClickSelectsNothing)
{
    vcltest::Focus(*second);
    EXPECT_EQ(vcltest::Focused(*form), second);
    EXPECT_EQ(vcltest::SelectedText(*second), "");
}

// --- the handler boundary and the general error report ---

struct ReportCase {
    const char* message;
    const char* shown;
};

class ErrorReport : public Layer, public testing::WithParamInterface<ReportCase> {};

TEST_P(ErrorReport, AnEscapingErrorIsReportedWithItsFullStop)
{
    first->OnChange = [&](TObject*) { throw std::runtime_error(GetParam().message); };
    first->SetText("3");
    const std::vector<vcltest::ShownBox> shown = boxes->Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, GetParam().shown);
    EXPECT_EQ(shown[0].caption, "Kvotla");
    EXPECT_EQ(shown[0].icon, vcltest::BoxIcon::Error);
    EXPECT_EQ(shown[0].buttons, 1);
    EXPECT_EQ(first->Text(), "3"); // the change itself stands
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorReport,
                         testing::Values(ReportCase{"Integer overflow", "Integer overflow."},
                                         ReportCase{"Done.", "Done."}, ReportCase{"Stop!", "Stop!"},
                                         ReportCase{"Oops (1)", "Oops (1)"}, ReportCase{"Code 7", "Code 7."},
                                         ReportCase{"Ошибка", "Ошибка."}, ReportCase{"", ""}));

TEST_F(Layer, AnythingThrownIsCaughtAndTheLoopCarriesOn)
{
    button->OnClick = [](TObject*) { throw ThrowsInt{}; };
    vcltest::Click(*button);
    EXPECT_EQ(boxes->TakeSummaries(), Texts{"Kvotla | error | Unknown error."});
    int changes = 0;
    first->OnChange = [&](TObject*) { ++changes; };
    vcltest::Focus(*first);
    vcltest::Type("5");
    EXPECT_EQ(changes, 1);
}

// --- ShowMessage ---

TEST_F(Layer, ShowMessageShowsPlainTextCaptionedWithTheTitle)
{
    ShowMessage("Первая строка\rВторая <b>строка</b>");
    const std::vector<vcltest::ShownBox> shown = boxes->Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Kvotla");
    EXPECT_EQ(shown[0].text, "Первая строка\nВторая <b>строка</b>");
    EXPECT_EQ(shown[0].icon, vcltest::BoxIcon::None);
    EXPECT_EQ(shown[0].buttons, 1);
}

TEST_F(Layer, EscapeClosesAMessageToo)
{
    boxes = std::make_unique<vcltest::BoxWatcher>(Key::Escape);
    ShowMessage("Escape");
    EXPECT_EQ(boxes->TakeSummaries(), Texts{"Kvotla | info | Escape"});
}

// --- the button ---

TEST_F(Layer, SpaceIsAKeyDownAndNeverAPress)
{
    std::vector<uint16_t> keys;
    int clicks = 0;
    button->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
    button->OnClick = [&](TObject*) { ++clicks; };
    vcltest::Focus(*button);
    vcltest::Press(Key::Space);
    vcltest::Press(Key::Space); // a second press counts again
    EXPECT_EQ(keys, (std::vector<uint16_t>{32, 32}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(vcltest::IsDown(*button));
}

TEST_F(Layer, ClickAndEnterRunOnClick)
{
    int clicks = 0;
    button->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, button);
        ++clicks;
    };
    vcltest::Click(*button);
    EXPECT_EQ(clicks, 1);
    vcltest::Focus(*button);
    vcltest::Press(Key::Enter);
    vcltest::Press(Key::KeypadEnter);
    EXPECT_EQ(clicks, 3);
}

TEST_F(Layer, KeysArriveAsVirtualCodes)
{
    std::vector<uint16_t> keys;
    button->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
    vcltest::Focus(*button);
    for (Key key : {Key::LetterA, Key::Escape, Key::Delete, Key::Enter}) vcltest::Press(key);
    EXPECT_EQ(keys, (std::vector<uint16_t>{'A', 27, 46, 13}));
}

// --- scaling ---

TEST(Scale, FollowsTheFont)
{
    EXPECT_EQ(ScaleForResolution(11, 96.0), 1.0);
    EXPECT_EQ(ScaleForResolution(11, 144.0), 17.0 / 11.0); // 16.5 px rounds to 17
    EXPECT_EQ(ScaleForResolution(11, 192.0), 2.0);
    EXPECT_EQ(ScaleForResolution(11, 0.0), 1.0);             // nonsense leaves the design
    EXPECT_EQ(ScaleForResolution(11, 100000.0), 4.0);        // no screen asks for more than 4x
}

} // namespace
