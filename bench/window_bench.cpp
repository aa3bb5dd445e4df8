// The window's own costs on the offscreen platform:
//   Keystroke   one key into the denominator, through Calculate, to the updated result
//               text, on the worst pairs for the reduction;
//   StartUp     the window made from its description, shown and exposed. Making the Qt
//               application, once per process, is printed before the runs.
#include "ui/Unit1.h"
#include "vcl/application.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

QLineEdit* Edit(const char* name)
{
    return frm->Window()->findChild<QLineEdit*>(name);
}

// Each iteration deletes the denominator's last digit and types it back: two updates,
// both on numbers near the top of the range.
void BM_Keystroke(benchmark::State& state, const char* numerator, const char* denominator)
{
    auto window = std::make_unique<Tfrm>();
    frm = window.get();
    window->Show();
    frm->ec1->SetText(numerator);
    frm->ez1->SetText(denominator);
    QLineEdit* edit = Edit("ez1");
    edit->setFocus();
    edit->end(false);
    const Qt::Key lastDigit = Qt::Key(Qt::Key_0 + (denominator[std::strlen(denominator) - 1] - '0'));
    for (auto _ : state) {
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, lastDigit);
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
        window->Show();
        if (!QTest::qWaitForWindowExposed(window->Window())) state.SkipWithError("the window was not exposed");
        frm = nullptr;
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Keystroke, fibonacci, "1836311903", "1134903170")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Keystroke, coprime_neighbours, "2147483647", "2147483646")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    const auto before = std::chrono::steady_clock::now();
    QApplication application(argc, argv);
    Application->Initialize();
    Application->SetTitle("Kvotla");
    const std::chrono::duration<double, std::milli> made = std::chrono::steady_clock::now() - before;
    std::printf("Qt application made in %.1f ms\n", made.count());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
