// Keyboard soak: a seeded random stream of key events, pastes and clicks into the real
// window, checked after every event against a model built on the arithmetic alone.
//
//   kvotla_soak [--seed N] [--events N]      (defaults: a fresh seed, 20000 events)
//
// What a keystroke does to a box's text is Qt's business, not ours, so the model asks a
// hidden "shadow" line edit, set to the same text, cursor and selection, what the text
// becomes. From there on the model follows the program's rules by itself: the result is
// what ReduceFraction gives; unreadable text shows the message and resets both inputs to
// "1" (the resets re-run the update); a zero denominator or overflow is reported and
// changes nothing; typing into the result changes only that box. Every message box is
// read, counted and closed as it appears.
//
// The seed is printed first, so a failure replays with --seed. Peak resident memory is
// printed at 2,000 events and at the end (at least 20,000 events), and must stay within 5%.
#include "window_fixture.h"
#include "fraction/fraction.h"
#include "ui/Unit1.h"
#include "vcl/application.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <string>

namespace {

const QString kNotUnderstood = "Kvotla | info | Я воощето ни понял!!";
const QString kDedication = "Kvotla | info | Зуве Ш.";
const QString kAboutStart = "Kvotla | info | ";
const char* const kOrder[] = {"ec1", "ez1", "ez2", "ec2", "Button1"};

// The program's rules, over the four texts and the result's visibility.
struct WindowModel {
    QString ec1 = "1", ez1 = "2", ec2 = "1", ez2 = "2";
    bool fractionShown = true;
    QStringList boxes;

    void ChangeInput(QString& input, const QString& text)
    {
        if (input == text) return; // an equal text raises no change
        input = text;
        Calculate();
    }

    void Calculate()
    {
        int32_t numerator = 0, denominator = 0;
        try {
            numerator = StrToInt(ec1.toStdString());
            denominator = StrToInt(ez1.toStdString());
        } catch (const EConvertError&) {
            boxes << kNotUnderstood;
            ChangeInput(ec1, "1");
            ChangeInput(ez1, "1");
            return;
        }
        FractionOutcome outcome{};
        try {
            outcome = ReduceFraction(numerator, denominator);
        } catch (const std::exception& error) {
            boxes << QString("Kvotla | error | %1.").arg(error.what());
            return;
        }
        fractionShown = !outcome.Whole;
        ec2 = QString::fromStdString(IntToStr(outcome.Numerator));
        if (!outcome.Whole) ez2 = QString::fromStdString(IntToStr(outcome.Denominator));
    }

    QString Describe() const
    {
        return QString("%1/%2 -> %3%4").arg(ec1, ez1, ec2, fractionShown ? "/" + ez2 : QString(" (whole)"));
    }
};

struct Action {
    enum Kind { Type, Key, Paste, Tab, Backtab, ClickButton, ClickEdit } kind;
    QString text = {};  // Type: the character; Paste: the clipboard, empty for none
    int key = 0;        // Key
    Qt::KeyboardModifiers modifiers = {};
    const char* target = nullptr; // ClickEdit

    QString Describe() const
    {
        switch (kind) {
        case Type: return "type '" + text + "'";
        case Key: return QString("key 0x%1 mods 0x%2").arg(key, 0, 16).arg(int(modifiers), 0, 16);
        case Paste: return text.isEmpty() ? "paste with an empty clipboard" : "paste '" + text + "'";
        case Tab: return "Tab";
        case Backtab: return "Shift+Tab";
        case ClickButton: return "click ?";
        case ClickEdit: return QString("click into ") + target;
        }
        return {};
    }
};

class Soak {
public:
    Soak(uint64_t seed) : random_(seed) {}

    bool Run(int events);

private:
    QWidget* Control(const char* name) const
    {
        for (const auto& control : window_->Controls())
            if (control->Name() == name) return NativeWidget(*control);
        return nullptr;
    }
    QLineEdit* Edit(const char* name) const { return qobject_cast<QLineEdit*>(Control(name)); }
    Action Pick();
    void Predict(const Action& action, QWidget* focus);
    QString Shadow(QLineEdit* real, const Action& action);
    void Perform(const Action& action, QWidget* focus);
    QString Mismatch(const QStringList& shownBoxes) const;
    QString NextFocus(QWidget* focus, bool forward) const;

    std::mt19937_64 random_;
    std::unique_ptr<Tfrm> window_;
    QLineEdit shadow_;
    WindowModel model_;
    QString expectedFocus_;
};

// QTest spells only ASCII characters as keys; anything else arrives as text alone, as an
// input method would deliver it.
void TypeCharacter(QWidget* widget, const QString& character)
{
    if (character.at(0).unicode() < 128) QTest::keyClicks(widget, character);
    else QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
}

uint64_t PeakResidentKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toULongLong();
    return 0;
}

Action Soak::Pick()
{
    static const QString typed[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "-", "$", "x", "X",
                                    "a", "B", "c", "D", "e", "F", " ", ".", ",", "g", "п", "0"};
    // The extremes come often, so that the overflowing pair turns up too.
    static const QString pasted[] = {"-2147483648", "-2147483648", "-2147483648", "-1", "-1", "-1",
                                     "2147483647", "2147483648", "0", "1", "6", "8",
                                     "$FFFFFFFF", "0x7fffffff", "1836311903", "1134903170", "  42", "12 ",
                                     "123456789012345678901234567890", "пять", "1/2", "-$80000000", ""};
    struct KeyChoice {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    static const KeyChoice keys[] = {
        {Qt::Key_Backspace, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_Delete, {}},          {Qt::Key_Home, {}},
        {Qt::Key_End, {}},       {Qt::Key_Left, {}},      {Qt::Key_Right, {}},           {Qt::Key_Left, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_End, Qt::ShiftModifier},
        {Qt::Key_A, Qt::ControlModifier},
    };
    auto from = [&](auto& list) -> auto& { return list[random_() % std::size(list)]; };

    const unsigned roll = random_() % 100;
    if (roll < 40) return {Action::Type, from(typed)};
    if (roll < 56) {
        const KeyChoice& choice = from(keys);
        return {Action::Key, {}, choice.key, choice.modifiers};
    }
    if (roll < 82) return {Action::Paste, from(pasted)};
    if (roll < 90) return {Action::Tab};
    if (roll < 94) return {Action::Backtab};
    if (roll < 96) return {Action::ClickButton};
    return {Action::ClickEdit, {}, 0, {}, kOrder[random_() % 4]};
}

// The text a real line edit would hold after the action, asked of a hidden twin.
QString Soak::Shadow(QLineEdit* real, const Action& action)
{
    shadow_.setText(real->text());
    if (real->hasSelectedText()) {
        const int start = real->selectionStart(), end = real->selectionEnd();
        // The anchor is the end the cursor is not at; Shift+arrows move from there.
        if (real->cursorPosition() == start) shadow_.setSelection(end, start - end);
        else shadow_.setSelection(start, end - start);
    } else {
        shadow_.setCursorPosition(real->cursorPosition());
    }
    if (action.kind == Action::Type) TypeCharacter(&shadow_, action.text);
    else if (action.kind == Action::Key) QTest::keyClick(&shadow_, Qt::Key(action.key), action.modifiers);
    else if (action.kind == Action::Paste) QTest::keyClick(&shadow_, Qt::Key_V, Qt::ControlModifier);
    return shadow_.text();
}

QString Soak::NextFocus(QWidget* focus, bool forward) const
{
    int at = 0;
    while (at < 5 && Control(kOrder[at]) != focus) ++at;
    for (int step = 1; step <= 5; ++step) {
        const char* name = kOrder[(at + (forward ? step : 5 - step)) % 5];
        if (!Control(name)->isHidden()) return name;
    }
    return {};
}

void Soak::Predict(const Action& action, QWidget* focus)
{
    expectedFocus_.clear();
    const bool onButton = focus == Control("Button1");
    switch (action.kind) {
    case Action::Tab:
    case Action::Backtab:
        expectedFocus_ = NextFocus(focus, action.kind == Action::Tab);
        return;
    case Action::ClickButton:
        model_.boxes << kAboutStart; // the about text is checked by its own test; only its start here
        expectedFocus_ = "Button1";
        return;
    case Action::ClickEdit:
        // A hidden box cannot be clicked; the click is not made and the focus stays.
        expectedFocus_ = Control(action.target)->isHidden() ? focus->objectName() : QString(action.target);
        return;
    default:
        break;
    }
    if (onButton) {
        if (action.kind == Action::Type && action.text == " ") model_.boxes << kDedication;
        return;
    }
    if (action.kind == Action::Paste) {
        if (action.text.isEmpty()) QApplication::clipboard()->clear();
        else QApplication::clipboard()->setText(action.text);
    }
    auto* edit = static_cast<QLineEdit*>(focus);
    const QString text = Shadow(edit, action);
    if (edit == Edit("ec1")) model_.ChangeInput(model_.ec1, text);
    else if (edit == Edit("ez1")) model_.ChangeInput(model_.ez1, text);
    else if (edit == Edit("ec2")) model_.ec2 = text;
    else if (edit == Edit("ez2")) model_.ez2 = text;
}

void Soak::Perform(const Action& action, QWidget* focus)
{
    switch (action.kind) {
    case Action::Type: TypeCharacter(focus, action.text); break;
    case Action::Key: QTest::keyClick(focus, Qt::Key(action.key), action.modifiers); break;
    case Action::Paste: QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier); break;
    case Action::Tab: QTest::keyClick(focus, Qt::Key_Tab); break;
    case Action::Backtab: QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier); break;
    case Action::ClickButton: QTest::mouseClick(Control("Button1"), Qt::LeftButton); break;
    case Action::ClickEdit:
        if (!Control(action.target)->isHidden()) QTest::mouseClick(Control(action.target), Qt::LeftButton);
        break;
    }
}

QString Soak::Mismatch(const QStringList& shownBoxes) const
{
    QStringList shown = shownBoxes;
    // The about message's wording is free; compare only its caption and kind here.
    for (QString& box : shown)
        if (box.startsWith(kAboutStart) && box.contains("СОКРАЩАЕМ ДРОБИ")) box = kAboutStart;
    if (shown != model_.boxes)
        return "boxes: shown [" + shown.join("; ") + "], expected [" + model_.boxes.join("; ") + "]";

    WindowModel seen;
    seen.ec1 = Edit("ec1")->text();
    seen.ez1 = Edit("ez1")->text();
    seen.ec2 = Edit("ec2")->text();
    seen.ez2 = Edit("ez2")->text();
    seen.fractionShown = !Control("ez2")->isHidden();
    if (seen.fractionShown != !Control("lin")->isHidden()) return "ez2 and lin differ in visibility";
    if (seen.Describe() != model_.Describe() || seen.ez2 != model_.ez2)
        return "window " + seen.Describe() + " (ez2 '" + seen.ez2 + "'), model " + model_.Describe() + " (ez2 '" +
               model_.ez2 + "')";
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != NativeWindow(*window_))
        return "the window lost the focus to " + (focus ? focus->objectName() + " in " + focus->window()->objectName() : "nothing");
    if (!expectedFocus_.isEmpty() && focus->objectName() != expectedFocus_)
        return "focus on " + focus->objectName() + ", expected " + expectedFocus_;
    return {};
}

bool Soak::Run(int events)
{
    window_ = std::make_unique<Tfrm>();
    frm = window_.get();
    window_->Show();
    if (!QTest::qWaitForWindowActive(NativeWindow(*window_))) {
        std::fprintf(stderr, "soak: the window never became active\n");
        return false;
    }
    vcltest::BoxWatcher boxes;
    QMap<QString, int> boxCounts; // what the stream exercised, printed at the end
    std::deque<QString> recent;
    uint64_t peakAtEarly = 0;
    for (int event = 1; event <= events; ++event) {
        const Action action = Pick();
        QWidget* focus = QApplication::focusWidget();
        model_.boxes.clear();
        Predict(action, focus);
        Perform(action, focus);
        QApplication::processEvents(); // what the event loop does next: activation, repaints

        recent.push_back(QString::number(event) + ": " + action.Describe());
        if (recent.size() > 15) recent.pop_front();
        const QStringList shown = SummariesOf(boxes);
        for (const QString& box : shown) ++boxCounts[box.section('\n', 0, 0)];
        const QString mismatch = Mismatch(shown);
        if (!mismatch.isEmpty()) {
            std::fprintf(stderr, "soak: event %d disagrees with the model: %s\nlast events:\n", event,
                         qPrintable(mismatch));
            for (const QString& line : recent) std::fprintf(stderr, "  %s\n", qPrintable(line));
            return false;
        }
        if (event == 2000) {
            peakAtEarly = PeakResidentKiB();
            std::printf("soak: peak resident memory after %d events: %llu KiB\n", event,
                        static_cast<unsigned long long>(peakAtEarly));
        }
    }
    for (auto count = boxCounts.cbegin(); count != boxCounts.cend(); ++count)
        std::printf("soak: %6d x %s\n", count.value(), qPrintable(count.key()));
    const uint64_t peakAtEnd = PeakResidentKiB();
    std::printf("soak: peak resident memory after %d events: %llu KiB\n", events,
                static_cast<unsigned long long>(peakAtEnd));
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
    if (memoryIsOurs && peakAtEarly > 0 && events >= 20000 && peakAtEnd * 100 >= peakAtEarly * 105) {
        std::fprintf(stderr, "soak: memory grew by 5%% or more between 2000 and %d events\n", events);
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
            return 2;
        }
    }
    std::printf("soak: seed %llu, %llu events (replay with --seed %llu --events %llu)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events),
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events));
    std::fflush(stdout);

    // Runs headless by itself, so the replay line above works as printed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    PrepareApplication();
    if (!Soak(seed).Run(int(events))) {
        std::fprintf(stderr, "soak: FAILED with seed %llu; replay: kvotla_soak --seed %llu --events %llu\n",
                     static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed),
                     static_cast<unsigned long long>(events));
        return 1;
    }
    std::printf("soak: %llu events agreed with the model\n", static_cast<unsigned long long>(events));
    return 0;
}
