// The main window's behaviour, written once against the layer's testing operations and run
// on every backend: Qt (offscreen) on Linux, Win32 under Wine, the DOM in Chromium, Firefox
// and WebKit. Keys and pastes go through each platform's own events, and every message box is
// read and closed as it appears.
#include "ui/Unit1.h"
#include "ui/startup.h"
#include "vcl/testing.h"
#if defined(_WIN32)
#include "vcl/testing_win32.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The table starts the application as the program does, with its title.
const char* const vcltest::kTestApplicationTitle = kKvotlaTitle;

namespace {

using vcltest::Key;

const std::string kNotUnderstood = "Kvotla | info | Я воощето ни понял!!";
const std::string kDivisionByZero = "Kvotla | error | Division by zero.";
const std::string kOverflow = "Kvotla | error | Integer overflow.";
const std::string kAbout = "Kvotla | info | Новосибирск, Квотлин К., 2003, гр. ПМ-11\nСОКРАЩАЕМ ДРОБИ и делим!";
const std::string kDedication = "Kvotla | info | Зуве Ш.";

using Boxes = std::vector<std::string>;

class MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        boxes = std::make_unique<vcltest::BoxWatcher>();
        window = std::make_unique<Tfrm>();
        frm = window.get();
        ASSERT_TRUE(vcltest::ShowAndWait(*window));
    }

    void TearDown() override
    {
        const Boxes unexpected = boxes->TakeSummaries();
        frm = nullptr;
        window.reset();
        boxes.reset();
        EXPECT_EQ(unexpected, Boxes{}) << "boxes nobody checked";
    }

    // "6/8": the two inputs.
    static std::string Inputs() { return frm->ec1->Text() + "/" + frm->ez1->Text(); }

    // "3/4" for a fraction (with ez2 and lin visible), "3" for a whole number (both hidden).
    static std::string Result()
    {
        if (frm->ez2->Visible() != frm->lin->Visible()) return "inconsistent: ez2 and lin differ in visibility";
        if (!frm->ez2->Visible()) return frm->ec2->Text();
        return frm->ec2->Text() + "/" + frm->ez2->Text();
    }

    static TEdit* Input(const std::string& name)
    {
        for (TEdit* edit : {frm->ec1, frm->ez1, frm->ec2, frm->ez2})
            if (edit->Name() == name) return edit;
        ADD_FAILURE() << "no input " << name;
        return frm->ec1;
    }

    // Applies "ec1=6"-style steps, each as one paste over the whole text.
    static void Apply(const std::vector<std::string>& steps)
    {
        for (const std::string& step : steps) {
            const size_t equals = step.find('=');
            vcltest::Paste(*Input(step.substr(0, equals)), step.substr(equals + 1));
        }
    }

    static TControl* Focused() { return vcltest::Focused(*frm); }

    std::unique_ptr<vcltest::BoxWatcher> boxes;
    std::unique_ptr<Tfrm> window;
};

TEST_F(MainWindow, OpensShowingTheDesignWithoutComputing)
{
    EXPECT_EQ(Inputs(), "1/2");
    EXPECT_EQ(Result(), "1/2");
    EXPECT_EQ(vcltest::Caption(*frm), "ДЕЛИТЕЛЬ ДРОБЕЙ!");
    EXPECT_EQ(vcltest::TaskBarName(*frm), "Kvotla");
    EXPECT_EQ(Focused(), frm->ec1);
    EXPECT_EQ(vcltest::SelectedText(*frm->ec1), "1");
    EXPECT_EQ(vcltest::Caption(*frm->Button1), "?");
    EXPECT_TRUE(vcltest::IsBold(*frm->Button1));
    // 1 over 2 is already in lowest terms, so the designed window alone cannot tell whether
    // an update ran. A second window whose inputs hold 6 over 8, placed there without a
    // notification, must still show the designed result once it is open.
    {
        Tfrm other;
        Tfrm* const designed = std::exchange(frm, &other);
        for (auto [edit, text] : {std::pair{other.ec1, "6"}, std::pair{other.ez1, "8"}}) {
            const TNotifyEvent handler = std::exchange(edit->OnChange, nullptr);
            edit->SetText(text);
            edit->OnChange = handler;
        }
        ASSERT_TRUE(vcltest::ShowAndWait(other));
        EXPECT_EQ(Result(), "1/2");
        frm = designed;
    }
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{});
}

// The colour the window shows at the designed point (x, y), scaled as the window is.
uint32_t ColourAtDesigned(int x, int y)
{
    const int scaled_x = int(x * frm->Scale() + 0.5), scaled_y = int(y * frm->Scale() + 0.5);
    return vcltest::ColourAt(*frm, scaled_x, scaled_y);
}

bool BlackAtDesigned(int x, int y)
{
    return ColourAtDesigned(x, y) == 0x000000u;
}

// WCAG's contrast ratio of two colours (0xRRGGBB), from 1 (the same) to 21 (black and white).
double ContrastRatio(uint32_t a, uint32_t b)
{
    auto luminance = [](uint32_t colour) {
        auto linear = [](uint32_t channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour >> 16 & 0xFF) + 0.7152 * linear(colour >> 8 & 0xFF) + 0.0722 * linear(colour & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const char* SchemeName(vcltest::ColourScheme scheme)
{
    switch (scheme) {
    case vcltest::ColourScheme::Default: return "the default colours";
    case vcltest::ColourScheme::Dark: return "a dark scheme";
    case vcltest::ColourScheme::HighContrastBlack: return "high contrast, black";
    case vcltest::ColourScheme::HighContrastWhite: return "high contrast, white";
    }
    return "?";
}

// Every control where the design puts it, scaled for dpi: the window's client area, the bars,
// the boxes and the button.
void ExpectTheDesignAt(double dpi)
{
    const double scale = frm->Scale();
    EXPECT_EQ(scale, ScaleForResolution(11, dpi));
    auto scaled = [scale](TBounds b) {
        auto s = [scale](int v) { return int(v * scale + 0.5); };
        return std::vector<int>{s(b.Left), s(b.Top), s(b.Width), s(b.Height)};
    };
    auto actual = [](TBounds b) { return std::vector<int>{b.Left, b.Top, b.Width, b.Height}; };
    const std::vector<int> client = actual(vcltest::ClientBounds(*frm)), designed = scaled({0, 0, 314, 130});
    EXPECT_EQ(client[2], designed[2]) << "client width";
    EXPECT_EQ(client[3], designed[3]) << "client height";
    const std::pair<TControl*, TBounds> design[] = {
        {frm->Shape1, {136, 64, 41, 1}}, {frm->Shape2, {136, 88, 41, 1}}, {frm->Shape3, {8, 72, 113, 1}},
        {frm->lin, {192, 72, 105, 1}},   {frm->ec1, {8, 40, 113, 21}},    {frm->ez1, {8, 80, 113, 21}},
        {frm->ez2, {192, 80, 105, 21}},  {frm->ec2, {192, 40, 105, 21}},  {frm->Button1, {296, 0, 17, 17}},
    };
    for (const auto& [control, bounds] : design)
        EXPECT_EQ(actual(vcltest::BoundsOf(*control)), scaled(bounds)) << control->Name() << " at " << dpi << " dpi";
}

// Also run on a 144 dpi screen (a ctest entry of its own, which names the resolution it
// expects in KVOTLA_EXPECT_DPI), where everything grows with the font.
TEST_F(MainWindow, LayoutFollowsTheDesign)
{
    if (const char* expected = std::getenv("KVOTLA_EXPECT_DPI")) {
        ASSERT_EQ(vcltest::ScreenDpi(), std::atof(expected)) << "the screen is not at the resolution this run is for";
    }
    ExpectTheDesignAt(vcltest::ScreenDpi());
}

#if defined(_WIN32)
// Windows tells a window when a monitor of another resolution holds it (Qt lays its windows out
// again by itself): the whole layout follows, there and back, and the texts, the focus and the
// selection stay as they were.
TEST_F(MainWindow, LayoutFollowsAChangeOfResolution)
{
    const int start = int(vcltest::ScreenDpi());
    vcltest::Press(Key::Tab); // the denominator, its "2" selected
    for (const int dpi : {start * 3 / 2, start}) {
        vcltest::ChangeResolution(*frm, dpi);
        ExpectTheDesignAt(dpi);
        // The bars are drawn where they now stand.
        EXPECT_TRUE(BlackAtDesigned(8, 72) && BlackAtDesigned(120, 72) && BlackAtDesigned(250, 72)) << dpi << " dpi";
        EXPECT_FALSE(BlackAtDesigned(150, 76)) << dpi << " dpi";
        EXPECT_EQ(Focused(), frm->ez1) << dpi << " dpi";
        EXPECT_EQ(vcltest::SelectedText(*frm->ez1), "2") << dpi << " dpi";
    }
    vcltest::Type("4");
    EXPECT_EQ(Inputs(), "1/4");
    EXPECT_EQ(Result(), "1/4");
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{});
}

// The program's icon in the title bar and on the task bar, each at the size Windows asks for.
TEST_F(MainWindow, TheIconIsShownAtTheSystemsSizes)
{
    const vcltest::IconSizes expected = vcltest::SystemIconSizes();
    ASSERT_NE(expected.small, expected.large);
    const vcltest::IconSizes form = vcltest::FormIcons(*frm), taskBar = vcltest::TaskBarIcons();
    EXPECT_EQ(form, expected) << form.large << ", " << form.small;
    EXPECT_EQ(taskBar, expected) << taskBar.large << ", " << taskBar.small;
}
#endif

// A screen reader hears each new result once, in passing, and nothing while the error path
// puts the inputs back: its box has said what happened.
TEST_F(MainWindow, ScreenReadersHearEachNewResultOnce)
{
    vcltest::AnnouncementWatcher heard(*frm);
    Apply({"ec1=6", "ez1=8"});
    EXPECT_EQ(heard.Take(), (Boxes{"результат: 3", "результат: 3 / 4"}));
    EXPECT_EQ(Focused(), frm->ez1); // said in passing: the focus stays where the user types
    Apply({"ez1=3"});
    EXPECT_EQ(heard.Take(), Boxes{"результат: 2"});
    Apply({"ec2=5"}); // typing into the result changes nothing to announce
    EXPECT_EQ(heard.Take(), Boxes{});
    Apply({"ec1=abc"});
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{kNotUnderstood});
    EXPECT_EQ(Result(), "1");
    EXPECT_EQ(heard.Take(), Boxes{});
}

TEST_F(MainWindow, ScreenReadersReadTheControlsNames)
{
    EXPECT_EQ(vcltest::AccessibleName(*frm->ec1), "Числитель");
    EXPECT_EQ(vcltest::AccessibleName(*frm->ez1), "Знаменатель");
    EXPECT_EQ(vcltest::AccessibleName(*frm->ec2), "Числитель результата");
    EXPECT_EQ(vcltest::AccessibleName(*frm->ez2), "Знаменатель результата");
    EXPECT_EQ(vcltest::AccessibleName(*frm->Button1), "О программе");
    EXPECT_EQ(vcltest::AccessibleDescription(*frm->Button1), "Об авторе; пробел — посвящение");
}

struct ChangeCase {
    const char* name;
    std::vector<std::string> steps;
    std::string inputs;
    std::string result;
    Boxes shown;
};

void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class EveryChange : public MainWindow, public testing::WithParamInterface<ChangeCase> {};

TEST_P(EveryChange, UpdatesTheResult)
{
    const ChangeCase& c = GetParam();
    Apply(c.steps);
    EXPECT_EQ(boxes->TakeSummaries(), c.shown);
    EXPECT_EQ(Inputs(), c.inputs);
    EXPECT_EQ(Result(), c.result);
}

const ChangeCase kChanges[] = {
    // results
    {"whole result hides the bar", {"ec1=6"}, "6/2", "3", {}},
    {"a fraction after a whole shows it again", {"ec1=6", "ez1=4"}, "6/4", "3/2", {}},
    {"6 over 8", {"ec1=6", "ez1=8"}, "6/8", "3/4", {}},
    {"2 over 4 in lowest terms", {"ec1=2", "ez1=4"}, "2/4", "1/2", {}},
    {"6 over 12 in lowest terms", {"ec1=6", "ez1=12"}, "6/12", "1/2", {}},
    {"results in written form", {"ec1=007", "ez1= +14"}, "007/ +14", "1/2", {}},
    {"hexadecimal inputs", {"ec1=$10", "ez1=x18"}, "$10/x18", "2/3", {}},
    {"negative numerator", {"ec1=-4", "ez1=6"}, "-4/6", "-2/3", {}},
    {"negative denominator", {"ec1=4", "ez1=-6"}, "4/-6", "-2/3", {}},
    {"both negative", {"ec1=-3", "ez1=-6"}, "-3/-6", "1/2", {}},
    {"negative whole", {"ec1=-6", "ez1=3"}, "-6/3", "-2", {}},
    {"zero numerator", {"ec1=0", "ez1=5"}, "0/5", "0", {}},
    {"largest coprime pair", {"ec1=2147483647", "ez1=2147483646"}, "2147483647/2147483646", "2147483647/2147483646", {}},
    {"lowest numerator keeps both signs", {"ez1=-3", "ec1=-2147483648"}, "-2147483648/-3", "-2147483648/-3", {}},
    // the general error report: the window keeps what it showed
    {"zero denominator keeps the fraction", {"ec1=5", "ez1=0"}, "5/0", "5/2", {kDivisionByZero}},
    {"zero denominator keeps the whole number", {"ec1=6", "ez1=0"}, "6/0", "3", {kDivisionByZero}},
    {"lowest over minus one overflows", {"ez1=2", "ec1=-2147483648", "ez1=-1"}, "-2147483648/-1", "-1073741824", {kOverflow}},
    // unreadable inputs: the message, then both inputs "1" and the whole result 1
    {"numerator unreadable", {"ez1=5", "ec1=abc"}, "1/1", "1", {kNotUnderstood}},
    {"numerator unreadable over 1", {"ez1=1", "ec1=abc"}, "1/1", "1", {kNotUnderstood}},
    {"denominator unreadable under 1", {"ez1=1.5"}, "1/1", "1", {kNotUnderstood}},
    {"denominator unreadable under another number shows the message twice", {"ec1=6", "ez1=-"}, "1/1", "1",
     {kNotUnderstood, kNotUnderstood}},
    // The report is shown inside the change that caused it: resetting the numerator to 1
    // over the zero denominator reports the division again, before the denominator is reset.
    {"unreadable numerator over zero reports the division again", {"ez1=0", "ec1=abc"}, "1/1", "1",
     {kDivisionByZero, kNotUnderstood, kDivisionByZero}},
    {"empty numerator", {"ec1="}, "1/1", "1", {kNotUnderstood}},
    {"trailing space", {"ec1=12 "}, "1/1", "1", {kNotUnderstood}},
    {"hex prefix without digits", {"ez1=0x"}, "1/1", "1", {kNotUnderstood}},
    {"past the largest number", {"ec1=2147483648"}, "1/1", "1", {kNotUnderstood}},
    {"Cyrillic text", {"ec1=пять"}, "1/1", "1", {kNotUnderstood}},
};

INSTANTIATE_TEST_SUITE_P(Table, EveryChange, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(MainWindow, BackspaceToAnEmptyBoxResets)
{
    vcltest::Type("6"); // replaces the selected "1"
    EXPECT_EQ(Result(), "3");
    vcltest::Press(Key::Backspace);
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{kNotUnderstood});
    EXPECT_EQ(Inputs(), "1/1");
    EXPECT_EQ(Result(), "1");
}

TEST_F(MainWindow, AMinusTypedOverTheSelectionResets)
{
    vcltest::Type("-");
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{kNotUnderstood});
    EXPECT_EQ(Inputs(), "1/1");
}

TEST_F(MainWindow, ASpaceTypedAfterANumberResets)
{
    vcltest::Type("12 ");
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{kNotUnderstood});
    EXPECT_EQ(Inputs(), "1/1");
}

TEST_F(MainWindow, ASelectedDigitTypedOverWithItselfIsNoChange)
{
    vcltest::Paste(*frm->ez1, "0"); // the error report, once
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{kDivisionByZero});
    vcltest::Press(Key::BackTab);
    vcltest::Press(Key::Tab); // "0" selected
    vcltest::Type("0");
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{}); // no change, so no second report
    EXPECT_EQ(Inputs(), "1/0");
}

TEST_F(MainWindow, ANegativeNumberGoesInDigitsFirst)
{
    vcltest::Type("4");
    vcltest::Press(Key::Home);
    vcltest::Type("-");
    EXPECT_EQ(Result(), "-2");
    vcltest::Press(Key::Tab); // selects the whole "2"
    vcltest::Type("6");
    EXPECT_EQ(Inputs(), "-4/6");
    EXPECT_EQ(Result(), "-2/3");
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{});
}

TEST_F(MainWindow, TabGoesThroughTheResultDenominatorFirst)
{
    const TControl* order[] = {frm->ez1, frm->ez2, frm->ec2, frm->Button1, frm->ec1};
    for (const TControl* expected : order) {
        vcltest::Press(Key::Tab);
        ASSERT_EQ(Focused(), expected) << expected->Name();
        if (auto* edit = dynamic_cast<const TEdit*>(expected)) {
            EXPECT_EQ(vcltest::SelectedText(*edit), edit->Text());
        }
    }
    vcltest::Press(Key::BackTab);
    EXPECT_EQ(Focused(), frm->Button1);
}

TEST_F(MainWindow, TypingIntoTheResultStartsNoUpdate)
{
    Apply({"ez2=99", "ec2=77"});
    EXPECT_EQ(Result(), "77/99");
    Apply({"ec1=6"}); // whole: ec2 is overwritten, the hidden ez2 keeps its text
    EXPECT_EQ(Result(), "3");
    EXPECT_EQ(frm->ez2->Text(), "99");
    Apply({"ez1=4"});
    EXPECT_EQ(Result(), "3/2");
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{});
}

TEST_F(MainWindow, ClickOnTheButtonShowsTheAboutMessage)
{
    vcltest::Click(*frm->Button1);
    const std::vector<vcltest::ShownBox> shown = boxes->Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Summary(), kAbout);
    EXPECT_EQ(shown[0].buttons, 1);
}

// What is typed while «?» has the focus goes into no box, whichever box the caret was in
// last (a Cyrillic letter typed so once reached the box left before «?»).
TEST_F(MainWindow, TextTypedOnTheButtonReachesNoBox)
{
    vcltest::Click(*frm->ec2);
    vcltest::Click(*frm->Button1);
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{kAbout});
    ASSERT_EQ(Focused(), frm->Button1);
    vcltest::Type("7пx");
    vcltest::ProcessEvents();
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{});
    EXPECT_EQ(Inputs(), "1/2");
    EXPECT_EQ(Result(), "1/2");
    EXPECT_EQ(Focused(), frm->Button1);
}

struct ButtonKeyCase {
    const char* name;
    Key key;
    Boxes shown;
};

void PrintTo(const ButtonKeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeysOnTheButton : public MainWindow, public testing::WithParamInterface<ButtonKeyCase> {};

TEST_P(KeysOnTheButton, ShowWhatTheyShouldOncePerPress)
{
    for (int i = 0; i < 4; ++i) vcltest::Press(Key::Tab);
    ASSERT_EQ(Focused(), frm->Button1);
    vcltest::Press(GetParam().key);
    EXPECT_EQ(boxes->TakeSummaries(), GetParam().shown);
    EXPECT_FALSE(vcltest::IsDown(*frm->Button1));
    vcltest::ProcessEvents();
    EXPECT_EQ(Focused(), frm->Button1);
}

const ButtonKeyCase kButtonKeys[] = {
    {"Space shows the dedication", Key::Space, {kDedication}},
    {"Enter presses it", Key::Enter, {kAbout}},
    {"keypad Enter presses it", Key::KeypadEnter, {kAbout}},
    {"a letter does nothing", Key::LetterA, {}},
    {"Escape does nothing", Key::Escape, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, KeysOnTheButton, testing::ValuesIn(kButtonKeys),
                         [](const testing::TestParamInfo<ButtonKeyCase>& info) { return "key" + std::to_string(info.index); });

// Minimised and brought back: the caret is where it was and nothing is selected, so the
// next keystroke goes on from there.
TEST_F(MainWindow, CaretSurvivesMinimising)
{
    vcltest::Type("12"); // over the selected "1"
    vcltest::Press(Key::Home);
    ASSERT_TRUE(vcltest::MinimiseAndRestore(*frm));
    EXPECT_EQ(Focused(), frm->ec1);
    EXPECT_EQ(vcltest::SelectedText(*frm->ec1), "");
    vcltest::Type("3");
    EXPECT_EQ(Inputs(), "312/2");
    EXPECT_EQ(Result(), "156");
}

TEST_F(MainWindow, BarsAreOnePixelBlackLines)
{
    const auto black = BlackAtDesigned;
    EXPECT_TRUE(black(8, 72));    // Shape3
    EXPECT_TRUE(black(120, 72));  // Shape3's last pixel
    EXPECT_TRUE(black(136, 64));  // Shape1
    EXPECT_TRUE(black(176, 88));  // Shape2
    EXPECT_TRUE(black(250, 72));  // lin
    EXPECT_FALSE(black(250, 74)); // a line, not a band
    EXPECT_FALSE(black(150, 76)); // between the bars of the equals sign
    Apply({"ec1=6"});
    EXPECT_FALSE(black(250, 72)); // lin hidden with a whole result
}

// A point of each bar, and one of the window just above or below it.
struct Bar {
    const char* name;
    int x, y, besideY;
};
constexpr Bar kBars[] = {{"Shape3", 60, 72, 67}, {"Shape1", 156, 64, 60}, {"Shape2", 156, 88, 92}, {"lin", 250, 72, 67}};

// Each bar at least 3:1 against the window beside it (WCAG's least for a graphic that carries
// meaning): a fraction with its bars gone reads as four boxes.
void ExpectTheBarsStandOut(const char* colours)
{
    for (const Bar& bar : kBars) {
        const uint32_t drawn = ColourAtDesigned(bar.x, bar.y), beside = ColourAtDesigned(bar.x, bar.besideY);
        EXPECT_GE(ContrastRatio(drawn, beside), 3.0) << colours << ": " << bar.name << " is " << std::hex << drawn << " on " << beside;
    }
}

// In the colours the system has as the window opens (on Windows under Wine, also a
// high-contrast scheme set before the program starts: behaviour_tests_high_contrast).
TEST_F(MainWindow, BarsStandOutInTheColoursItOpensIn)
{
    ExpectTheBarsStandOut("the colours it opened in");
}

// In every scheme of colours a user may ask for, switched to while the window runs; back in
// the default colours, the bars are black again, as designed.
TEST_F(MainWindow, BarsStandOutInTheColoursAskedFor)
{
    struct DefaultAfter {
        ~DefaultAfter() { vcltest::UseColourScheme(vcltest::ColourScheme::Default); }
    } defaultAfter; // however the row ends: the next rows see the colours they expect
    for (vcltest::ColourScheme scheme : vcltest::OfferedColourSchemes()) {
        vcltest::UseColourScheme(scheme);
        ExpectTheBarsStandOut(SchemeName(scheme));
    }
    vcltest::UseColourScheme(vcltest::ColourScheme::Default);
    for (const Bar& bar : kBars) EXPECT_TRUE(BlackAtDesigned(bar.x, bar.y)) << bar.name << " in the default colours";
}

// Coming back from a message box must not select the text: the next keystroke would wipe
// what was typed.
TEST_F(MainWindow, CaretAndSelectionSurviveBoxes)
{
    vcltest::Type("12"); // over the selected "1"
    vcltest::Press(Key::Tab); // enters the denominator with "2" selected
    EXPECT_EQ(vcltest::SelectedText(*frm->ez1), "2");
    vcltest::Type("0"); // a zero denominator: the error report
    EXPECT_EQ(boxes->TakeSummaries(), Boxes{kDivisionByZero});
    vcltest::ProcessEvents();
    EXPECT_EQ(Focused(), frm->ez1);
    EXPECT_EQ(vcltest::SelectedText(*frm->ez1), "");
    vcltest::Type("4");
    EXPECT_EQ(Inputs(), "12/04");
    EXPECT_EQ(Result(), "3");
}

} // namespace
