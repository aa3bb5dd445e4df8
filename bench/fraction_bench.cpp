// How fast the arithmetic is, beside the plainest ways of doing the same work:
//   ReduceFraction       against a reduction with std::gcd, on the worst pairs for a gcd;
//   StrToInt             against std::from_chars on the same digits;
//   AscendingTrial       the divisor search that tries every candidate below the smaller
//                        number, once, on the pair that costs it most.
#include "fraction/fraction.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct Pair {
    int32_t numerator, denominator;
};

// Consecutive Fibonacci numbers give Euclid its longest run; the others are the largest
// coprime neighbours, with every sign.
const std::vector<Pair> kWorstPairs = {
    {1836311903, 1134903170}, {-1836311903, 1134903170}, {1836311903, -1134903170},
    {2147483647, 2147483646}, {-2147483647, -2147483646}, {2147483646, -2147483647},
};

uint32_t Magnitude(int32_t n)
{
    return n < 0 ? 0u - uint32_t(n) : uint32_t(n);
}

// The same contract as ReduceFraction, written the obvious way with std::gcd.
FractionOutcome StdGcdReduction(int32_t numerator, int32_t denominator)
{
    if (denominator == 0) throw EDivByZero("Division by zero");
    if (numerator == INT32_MIN && denominator == -1) throw EIntOverflow("Integer overflow");
    if (numerator % denominator == 0) return {true, numerator / denominator, 0};
    const auto divisor = int32_t(std::gcd(Magnitude(numerator), Magnitude(denominator)));
    int32_t n = numerator / divisor, d = denominator / divisor;
    if (d < 0 && n != INT32_MIN && d != INT32_MIN) n = -n, d = -d;
    return {false, n, d};
}

// Tries every candidate from 2 up to one below the smaller number, keeping the last that
// divides both. What the window would wait for, were it to reduce this way.
FractionOutcome AscendingTrial(int32_t numerator, int32_t denominator)
{
    if (numerator % denominator == 0) return {true, numerator / denominator, 0};
    const int32_t smaller = std::min(numerator, denominator);
    int32_t found = 0;
    for (int32_t d = 2; d < smaller; ++d)
        if (numerator % d == 0 && denominator % d == 0) found = d;
    if (found == 0) return {false, numerator, denominator};
    return {false, numerator / found, denominator / found};
}

template <FractionOutcome (*Reduce)(int32_t, int32_t)>
void ReduceWorstPairs(benchmark::State& state)
{
    for (auto _ : state)
        for (const Pair& pair : kWorstPairs) benchmark::DoNotOptimize(Reduce(pair.numerator, pair.denominator));
    state.SetItemsProcessed(int64_t(state.iterations() * kWorstPairs.size()));
}

void BM_ReduceFraction(benchmark::State& state) { ReduceWorstPairs<ReduceFraction>(state); }
void BM_StdGcdReduction(benchmark::State& state) { ReduceWorstPairs<StdGcdReduction>(state); }

// One pair at a time, to set beside the ascending trial on the same pair.
void BM_ReduceFractionPair(benchmark::State& state)
{
    const Pair pair = kWorstPairs[size_t(state.range(0))];
    state.SetLabel(std::to_string(pair.numerator) + "/" + std::to_string(pair.denominator));
    for (auto _ : state) {
        int32_t numerator = pair.numerator, denominator = pair.denominator;
        benchmark::DoNotOptimize(numerator);
        benchmark::DoNotOptimize(denominator);
        benchmark::DoNotOptimize(ReduceFraction(numerator, denominator));
    }
}

void BM_AscendingTrial(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(AscendingTrial(2147483647, 2147483646));
    state.SetItemsProcessed(int64_t(state.iterations()));
}

const std::vector<std::string> kTexts = {"7", "12345", "2147483647", "-2147483648", "1836311903"};

void BM_StrToInt(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : kTexts) benchmark::DoNotOptimize(StrToInt(text));
    state.SetItemsProcessed(int64_t(state.iterations() * kTexts.size()));
}

void BM_FromChars(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : kTexts) {
            int32_t value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
        }
    state.SetItemsProcessed(int64_t(state.iterations() * kTexts.size()));
}

void BM_StrToIntHex(benchmark::State& state)
{
    const std::string text = "$7FFFFFFF";
    for (auto _ : state) benchmark::DoNotOptimize(StrToInt(text));
}

} // namespace

BENCHMARK(BM_ReduceFraction);
BENCHMARK(BM_StdGcdReduction);
BENCHMARK(BM_ReduceFractionPair)->DenseRange(0, int(kWorstPairs.size()) - 1);
BENCHMARK(BM_StrToInt);
BENCHMARK(BM_FromChars);
BENCHMARK(BM_StrToIntHex);
BENCHMARK(BM_AscendingTrial)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
