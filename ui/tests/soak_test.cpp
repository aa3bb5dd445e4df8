// Keyboard soak: a seeded random stream of key events, pastes and clicks into the real
// window, checked after every event against a model built on the arithmetic alone. The same
// program, model and event generator run on every backend (Qt offscreen on Linux, Win32 under
// Wine, the page in a browser with its driver's trusted input), through the layer's testing
// operations.
//
//   kvotla_soak [--seed N] [--events N]      (defaults: a fresh seed, 20000 events)
//
// What a keystroke does to a box's text is the platform's edit control's business, not ours,
// so the model asks a hidden twin of that control (vcltest::EditTwin), set to the same text,
// caret and selection, what the text becomes. From there on the model follows the program's
// rules by itself: the result is what ReduceFraction gives; unreadable text shows the message
// and resets both inputs to "1" (the resets re-run the update); a zero denominator or overflow
// is reported and changes nothing; typing into the result changes only that box. Every
// message box is read, counted and closed as it appears.
//
// The seed is printed first, so a failure replays with --seed. The memory the program holds
// (as vcltest::MemoryKiB tells it on each platform) is printed after a tenth of the events
// and at the end, and must stay within 5% when the soak is 5,000 events or longer: what the
// program's own code answers for (vcltest::OwnMemoryKiB) may grow by no more than 5% of it.
#include "fraction/fraction.h"
#include "ui/Unit1.h"
#include "ui/startup.h"
#include "vcl/testing.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using vcltest::Key;
using Texts = std::vector<std::string>;

const std::string kNotUnderstood = "Kvotla | info | Я воощето ни понял!!";
const std::string kDedication = "Kvotla | info | Зуве Ш.";
const std::string kAboutStart = "Kvotla | info | ";
const char* const kOrder[] = {"ec1", "ez1", "ez2", "ec2", "Button1"};

// The program's rules, over the four texts and the result's visibility.
struct WindowModel {
    std::string ec1 = "1", ez1 = "2", ec2 = "1", ez2 = "2";
    bool fractionShown = true;
    Texts boxes;

    void ChangeInput(std::string& input, const std::string& text)
    {
        if (input == text) return; // an equal text raises no change
        input = text;
        Calculate();
    }

    void Calculate()
    {
        int32_t numerator = 0, denominator = 0;
        try {
            numerator = StrToInt(ec1);
            denominator = StrToInt(ez1);
        } catch (const EConvertError&) {
            boxes.push_back(kNotUnderstood);
            ChangeInput(ec1, "1");
            ChangeInput(ez1, "1");
            return;
        }
        FractionOutcome outcome{};
        try {
            outcome = ReduceFraction(numerator, denominator);
        } catch (const std::exception& error) {
            boxes.push_back(std::string("Kvotla | error | ") + error.what() + ".");
            return;
        }
        fractionShown = !outcome.Whole;
        ec2 = IntToStr(outcome.Numerator);
        if (!outcome.Whole) ez2 = IntToStr(outcome.Denominator);
    }

    std::string Describe() const
    {
        return ec1 + "/" + ez1 + " -> " + ec2 + (fractionShown ? "/" + ez2 : std::string(" (whole)"));
    }
};

struct Action {
    enum Kind { Type, Press, Paste, ClickButton, ClickEdit } kind;
    std::string text = {}; // Type: the character; Paste: the clipboard, empty for none
    Key key = Key::Tab;    // Press
    const char* target = nullptr; // ClickEdit

    std::string Describe() const
    {
        switch (kind) {
        case Type: return "type '" + text + "'";
        case Press: return "key " + std::to_string(int(key)) + " (vcltest::Key)";
        case Paste: return text.empty() ? "paste with an empty clipboard" : "paste '" + text + "'";
        case ClickButton: return "click ?";
        case ClickEdit: return std::string("click into ") + target;
        }
        return {};
    }
};

class Soak {
public:
    explicit Soak(uint64_t seed) : random_(seed) {}

    bool Run(int events);

private:
    TControl* Control(const std::string& name) const
    {
        for (const auto& control : window_->Controls())
            if (control->Name() == name) return control.get();
        return nullptr;
    }
    TEdit* Edit(const std::string& name) const { return dynamic_cast<TEdit*>(Control(name)); }
    Action Pick();
    std::string AskTwin(const Action& action, const std::string& text, vcltest::Caret caret);
    void Predict(const Action& action, TControl* focus);
    void Perform(const Action& action);
    std::string Mismatch(const Texts& shownBoxes) const;
    std::string NextFocus(TControl* focus, bool forward) const;

    std::mt19937_64 random_;
    std::unique_ptr<Tfrm> window_;
    vcltest::EditTwin twin_;
    std::map<std::string, std::string> twinAnswers_; // what the twin said lately, by question
    int twinAsked_ = 0;
    WindowModel model_;
    std::string expectedFocus_;
};

Action Soak::Pick()
{
    static const char* const typed[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "-", "$", "x", "X",
                                        "a", "B", "c", "D", "e", "F", " ", ".", ",", "g", "п", "0"};
    // The extremes come often, so that the overflowing pair turns up too.
    static const char* const pasted[] = {"-2147483648", "-2147483648", "-2147483648", "-1", "-1", "-1",
                                         "2147483647", "2147483648", "0", "1", "6", "8",
                                         "$FFFFFFFF", "0x7fffffff", "1836311903", "1134903170", "  42", "12 ",
                                         "123456789012345678901234567890", "пять", "1/2", "-$80000000", ""};
    static const Key keys[] = {Key::Backspace, Key::Backspace, Key::Delete,    Key::Home,       Key::End,
                               Key::Left,      Key::Right,     Key::ShiftLeft, Key::ShiftRight, Key::ShiftHome,
                               Key::ShiftEnd,  Key::SelectAll, Key::Enter};
    auto from = [&](auto& list) -> auto& { return list[random_() % std::size(list)]; };

    const unsigned roll = random_() % 100;
    if (roll < 40) return {Action::Type, from(typed)};
    if (roll < 56) return {Action::Press, {}, from(keys)};
    if (roll < 82) return {Action::Paste, from(pasted)};
    if (roll < 90) return {Action::Press, {}, Key::Tab};
    if (roll < 94) return {Action::Press, {}, Key::BackTab};
    if (roll < 96) return {Action::ClickButton};
    return {Action::ClickEdit, {}, Key::Tab, kOrder[random_() % 4]};
}

std::string Soak::NextFocus(TControl* focus, bool forward) const
{
    int at = 0;
    while (at < 5 && Control(kOrder[at]) != focus) ++at;
    for (int step = 1; step <= 5; ++step) {
        const char* name = kOrder[(at + (forward ? step : 5 - step)) % 5];
        if (Control(name)->Visible()) return name;
    }
    return {};
}

// An edit control does the same to the same text, caret and key (and, for a paste, clipboard)
// every time, so the twin's recent answers are kept and a question it has answered is not asked
// again: in a browser each question is a key of the browser's own, as costly as the event
// itself. A few hundred are kept, so that what the soak itself holds stays small and flat
// beside the program's memory that it measures.
std::string Soak::AskTwin(const Action& action, const std::string& text, vcltest::Caret caret)
{
    constexpr size_t kAnswersKept = 512;
    const std::string what = action.kind == Action::Press ? std::to_string(int(action.key)) : action.text;
    std::string question = std::to_string(int(action.kind)) + '\x1f' + what + '\x1f' + std::to_string(caret.anchor) +
                           ',' + std::to_string(caret.position) + '\x1f' + text;
    const auto known = twinAnswers_.find(question);
    if (known != twinAnswers_.end()) return known->second;
    ++twinAsked_;
    const std::string answer = action.kind == Action::Type    ? twin_.AfterTyping(text, caret, action.text)
                               : action.kind == Action::Press ? twin_.AfterKey(text, caret, action.key)
                                                              : twin_.AfterKey(text, caret, Key::PasteKey);
    if (twinAnswers_.size() == kAnswersKept) twinAnswers_.clear();
    twinAnswers_.emplace(std::move(question), answer);
    return answer;
}

void Soak::Predict(const Action& action, TControl* focus)
{
    expectedFocus_.clear();
    const bool onButton = focus == window_->Button1;
    if (action.kind == Action::Press && (action.key == Key::Tab || action.key == Key::BackTab)) {
        expectedFocus_ = NextFocus(focus, action.key == Key::Tab);
        return;
    }
    if (action.kind == Action::ClickButton) {
        model_.boxes.push_back(kAboutStart); // the about text is checked by its own test; only its start here
        expectedFocus_ = "Button1";
        return;
    }
    if (action.kind == Action::ClickEdit) {
        // A hidden box cannot be clicked; the click is not made and the focus stays.
        expectedFocus_ = Control(action.target)->Visible() ? std::string(action.target) : focus->Name();
        return;
    }
    if (action.kind == Action::Paste) vcltest::SetClipboard(action.text);
    if (onButton) {
        if (action.kind == Action::Type && action.text == " ") model_.boxes.push_back(kDedication);
        if (action.kind == Action::Press && action.key == Key::Enter) model_.boxes.push_back(kAboutStart);
        return;
    }
    auto* edit = static_cast<TEdit*>(focus);
    const vcltest::Caret caret = vcltest::CaretOf(*edit);
    const std::string text = AskTwin(action, edit->Text(), caret);
    if (edit == window_->ec1) model_.ChangeInput(model_.ec1, text);
    else if (edit == window_->ez1) model_.ChangeInput(model_.ez1, text);
    else if (edit == window_->ec2) model_.ec2 = text;
    else if (edit == window_->ez2) model_.ez2 = text;
}

void Soak::Perform(const Action& action)
{
    switch (action.kind) {
    case Action::Type: vcltest::Type(action.text); break;
    case Action::Press: vcltest::Press(action.key); break;
    case Action::Paste: vcltest::Press(Key::PasteKey); break;
    case Action::ClickButton: vcltest::Click(*window_->Button1); break;
    case Action::ClickEdit:
        if (Control(action.target)->Visible()) vcltest::Click(*Control(action.target));
        break;
    }
}

std::string Soak::Mismatch(const Texts& shownBoxes) const
{
    Texts shown = shownBoxes;
    // The about message's wording is free; compare only its caption and kind here.
    for (std::string& box : shown)
        if (box.rfind(kAboutStart, 0) == 0 && box.find("СОКРАЩАЕМ ДРОБИ") != std::string::npos) box = kAboutStart;
    if (shown != model_.boxes) {
        auto join = [](const Texts& texts) {
            std::string joined;
            for (const std::string& text : texts) joined += (joined.empty() ? "" : "; ") + text;
            return joined;
        };
        return "boxes: shown [" + join(shown) + "], expected [" + join(model_.boxes) + "]";
    }
    WindowModel seen;
    seen.ec1 = window_->ec1->Text();
    seen.ez1 = window_->ez1->Text();
    seen.ec2 = window_->ec2->Text();
    seen.ez2 = window_->ez2->Text();
    seen.fractionShown = window_->ez2->Visible();
    if (seen.fractionShown != window_->lin->Visible()) return "ez2 and lin differ in visibility";
    if (seen.Describe() != model_.Describe() || seen.ez2 != model_.ez2)
        return "window " + seen.Describe() + " (ez2 '" + seen.ez2 + "'), model " + model_.Describe() + " (ez2 '" +
               model_.ez2 + "')";
    const TControl* focus = vcltest::Focused(*window_);
    if (focus == nullptr) return "the window lost the focus";
    if (!expectedFocus_.empty() && focus->Name() != expectedFocus_)
        return "focus on " + focus->Name() + ", expected " + expectedFocus_;
    return {};
}

void PrintMemory(int event, uint64_t memory, uint64_t ownMemory)
{
    std::printf("soak: memory after %d events: %llu KiB", event, static_cast<unsigned long long>(memory));
    if (ownMemory != memory) std::printf(" (the program's own: %llu KiB)", static_cast<unsigned long long>(ownMemory));
    std::printf("\n");
    std::fflush(stdout);
}

bool Soak::Run(int events)
{
    window_ = std::make_unique<Tfrm>();
    frm = window_.get();
    if (!vcltest::ShowAndWait(*window_)) {
        std::fprintf(stderr, "soak: the window never became active\n");
        return false;
    }
    vcltest::BoxWatcher boxes;
    std::map<std::string, int> boxCounts; // what the stream exercised, printed at the end
    std::deque<std::string> recent;
    const int checkpoint = std::max(events / 10, 1);
    uint64_t memoryAtCheckpoint = 0, ownMemoryAtCheckpoint = 0;
    for (int event = 1; event <= events; ++event) {
        const Action action = Pick();
        TControl* focus = vcltest::Focused(*window_);
        if (focus == nullptr) {
            std::fprintf(stderr, "soak: before event %d nothing has the focus\n", event);
            return false;
        }
        model_.boxes.clear();
        Predict(action, focus);
        Perform(action);
        vcltest::ProcessEvents(); // what the event loop does next: activation, repaints

        recent.push_back(std::to_string(event) + ": " + action.Describe());
        if (recent.size() > 15) recent.pop_front();
        const Texts shown = boxes.TakeSummaries();
        for (const std::string& box : shown) ++boxCounts[box.substr(0, box.find('\n'))];
        const std::string mismatch = Mismatch(shown);
        if (!mismatch.empty()) {
            std::fprintf(stderr, "soak: event %d disagrees with the model: %s\nlast events:\n", event, mismatch.c_str());
            for (const std::string& line : recent) std::fprintf(stderr, "  %s\n", line.c_str());
            return false;
        }
        if (event == checkpoint) {
            memoryAtCheckpoint = vcltest::MemoryKiB();
            ownMemoryAtCheckpoint = vcltest::OwnMemoryKiB();
            PrintMemory(event, memoryAtCheckpoint, ownMemoryAtCheckpoint);
        }
    }
    for (const auto& [box, count] : boxCounts) std::printf("soak: %6d x %s\n", count, box.c_str());
    std::printf("soak: %d edits asked of the twin\n", twinAsked_);
    const uint64_t ownMemoryAtEnd = vcltest::OwnMemoryKiB();
    PrintMemory(events, vcltest::MemoryKiB(), ownMemoryAtEnd);
    frm = nullptr;
    window_.reset();

#if defined(__SANITIZE_ADDRESS__)
    const bool memoryIsOurs = false;
#elif defined(__has_feature)
    const bool memoryIsOurs = !__has_feature(address_sanitizer);
#else
    const bool memoryIsOurs = true;
#endif
    // AddressSanitizer keeps freed memory in quarantine on purpose, so the figure only
    // means something in an ordinary build.
    // The program's own share may grow by no more than 5% of all it held at the checkpoint.
    if (memoryIsOurs && memoryAtCheckpoint > 0 && events >= 5000 &&
        (ownMemoryAtEnd - std::min(ownMemoryAtEnd, ownMemoryAtCheckpoint)) * 100 >= memoryAtCheckpoint * 5) {
        std::fprintf(stderr, "soak: the program's memory grew by 5%% or more between %d and %d events\n", checkpoint,
                     events);
        return false;
    }
    return true;
}

} // namespace

namespace {

const char* const kUsage = "usage: kvotla_soak [--seed N] [--events N]\n";

// A whole decimal number and nothing else; anything else is a typo that must not pass as a
// shorter (or empty) soak.
bool ReadCount(const char* text, uint64_t limit, uint64_t& value)
{
    if (text == nullptr || *text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long read = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || read > limit) return false;
    value = read;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // What runs this soak again: the program as it was started (in a browser, the runner's
    // command for it).
    const char* const program = argc > 0 && argv[0][0] != '\0' ? argv[0] : "kvotla_soak";
    // Started before the arguments are read, so that a typo, too, ends the program as every
    // backend ends it (a page tells its runner). Headless by itself on Linux, so the replay
    // line below works as printed.
    vcltest::StartApplication(kKvotlaTitle);
    uint64_t seed = std::random_device{}();
    uint64_t events = 20000;
    for (int i = 1; i < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        const bool read = (flag == "--seed" && ReadCount(value, UINT64_MAX, seed)) ||
                          (flag == "--events" && ReadCount(value, INT32_MAX, events) && events > 0);
        if (!read) {
            std::fprintf(stderr, "kvotla_soak: bad argument %s%s%s\n%s", flag.c_str(), value ? " " : "",
                         value ? value : "", kUsage);
            return vcltest::StopApplication(2);
        }
    }
    std::printf("soak: seed %llu, %llu events (replay with --seed %llu --events %llu)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events),
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events));
    std::fflush(stdout);

    const bool agreed = Soak(seed).Run(int(events));
    if (!agreed) {
        std::fprintf(stderr, "soak: FAILED with seed %llu; replay: %s --seed %llu --events %llu\n",
                     static_cast<unsigned long long>(seed), program, static_cast<unsigned long long>(seed),
                     static_cast<unsigned long long>(events));
    } else {
        std::printf("soak: %llu events agreed with the model\n", static_cast<unsigned long long>(events));
    }
    return vcltest::StopApplication(agreed ? 0 : 1);
}
