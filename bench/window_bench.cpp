// The window's own costs on the offscreen platform:
//   Keystroke   one key into the denominator, through Calculate, to the updated result
//               text, on the worst pairs for the reduction;
//   StartUp     the window made from its description, shown and exposed. Making the Qt
//               application, once per process, is printed before the runs.
#include "ui/Unit1.h"
#include "ui/startup.h"
#include "vcl/testing.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Each iteration deletes the denominator's last digit and types it back: two updates,
// both on numbers near the top of the range.
void BM_Keystroke(benchmark::State& state, const char* numerator, const char* denominator)
{
    auto window = std::make_unique<Tfrm>();
    frm = window.get();
    if (!vcltest::ShowAndWait(*window)) state.SkipWithError("the window was not shown");
    vcltest::Paste(*frm->ec1, numerator);
    vcltest::Paste(*frm->ez1, denominator);
    vcltest::Focus(*frm->ez1);
    vcltest::Press(vcltest::Key::End);
    const std::string lastDigit(1, denominator[std::strlen(denominator) - 1]);
    for (auto _ : state) {
        vcltest::Press(vcltest::Key::Backspace);
        vcltest::Type(lastDigit);
    }
    if (frm->ez1->Text() != denominator) state.SkipWithError("the keystrokes did not restore the text");
    state.SetItemsProcessed(state.iterations() * 2);
    frm = nullptr;
}

void BM_StartUp(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<Tfrm>();
        frm = window.get();
        if (!vcltest::ShowAndWait(*window)) state.SkipWithError("the window was not shown");
        frm = nullptr;
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Keystroke, fibonacci, "1836311903", "1134903170")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Keystroke, coprime_neighbours, "2147483647", "2147483646")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const auto before = std::chrono::steady_clock::now();
    vcltest::StartApplication(kKvotlaTitle);
    const std::chrono::duration<double, std::milli> made = std::chrono::steady_clock::now() - before;
    std::printf("application started in %.1f ms\n", made.count());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
