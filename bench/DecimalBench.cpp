/*
 * Times a sum of rounded products in Decimal and again in double, and reports the ratio of the two
 * against an upper limit of 6. The reporter gathers the times as the benchmarks run, so the ratio
 * is asked for only afterwards, by the names of the two functions. A third benchmark, which parses
 * and formats a number, is timed but has no part in the ratio.
 */
#include "Aim.h"
#include "Decimal.h"
#include "RatioReporter.h"

#include <cstdio>

#include <benchmark/benchmark.h>

// What exact money costs: a settlement-like sum of products with rounding, in Decimal and double.
static void DecimalSumOfProducts(benchmark::State &state)
{
    const Decimal rate = *Decimal::parseDot(QStringLiteral("0.21"));
    const Decimal price = *Decimal::parseDot(QStringLiteral("1234.567"));
    for (auto _ : state) {
        Decimal total;
        for (int i = 0; i < 100; ++i)
            total += (price * Decimal(i) * rate).rounded(2);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(DecimalSumOfProducts);

static void DoubleSumOfProducts(benchmark::State &state)
{
    const double rate = 0.21;
    const double price = 1234.567;
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < 100; ++i) {
            // Works in hundredths, so that adding a half away from zero and truncating rounds to
            // cents: i = 1 gives 25925.907, then 25926, then 259.26.
            double v = price * i * rate * 100.0;
            total += double(static_cast<long long>(v + (v < 0 ? -0.5 : 0.5))) / 100.0;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(DoubleSumOfProducts);

static void DecimalParseAndFormat(benchmark::State &state)
{
    const QString text = QStringLiteral("1.234.567,89");
    for (auto _ : state)
        benchmark::DoNotOptimize(Decimal::parseLocale(text)->format(2));
}
BENCHMARK(DecimalParseAndFormat);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Aim::report("Decimal sum of products / double",
                reporter.ratio("DecimalSumOfProducts", "DoubleSumOfProducts"), 6, Aim::AtMost);
    benchmark::Shutdown();
    return 0;
}
