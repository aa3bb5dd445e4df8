// How long the window takes to answer with the longest text a box takes, under Wine: a paste
// of it, a key typed at its end and at its start, a Backspace, and a paste past the bound
// (refused, with its box). Each time runs from the key to the window repainted. Prints one
// line per step, in milliseconds; bench/windows/long_text.sh runs it.
#include "ui/Unit1.h"
#include "ui/startup.h"
#include "vcl/testing.h"

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

double Milliseconds()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return double(count.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

void Time(const char* step, const std::function<void()>& action)
{
    const double start = Milliseconds();
    action();
    vcltest::ProcessEvents();
    std::printf("%-44s %8.1f ms\n", step, Milliseconds() - start);
}

} // namespace

int main()
{
    StartKvotla();
    if (!vcltest::ShowAndWait(*frm)) return 1;
    vcltest::BoxWatcher boxes;
    const size_t longest = TEdit::LongestText();
    std::printf("the longest text: %zu characters\n", longest);
    Time("paste of the longest text over the numerator", [&] { vcltest::Paste(*frm->ec1, std::string(longest - 1, '0') + "6"); });
    Time("Backspace at its end", [] { vcltest::Press(vcltest::Key::Backspace); });
    Time("a digit typed at its end", [] { vcltest::Type("8"); });
    Time("Home", [] { vcltest::Press(vcltest::Key::Home); });
    Time("Delete at its start", [] { vcltest::Press(vcltest::Key::Delete); });
    Time("a space typed at its start", [] { vcltest::Type(" "); });
    Time("a paste one past it (refused, with its box)", [&] { vcltest::Paste(*frm->ez1, std::string(longest + 1, '1')); });
    return frm->ec1->Text().size() == longest && boxes.Take().size() == 1 ? 0 : 1;
}
