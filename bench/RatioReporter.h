#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Prints as the console reporter does and keeps each benchmark's real time, so that a run can
// print the ratio of two of them at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // The real time of one benchmark in its own unit; 0 when it did not run.
    double time(const std::string &a) const
    {
        const auto x = times.find(a);
        return x != times.end() ? x->second : 0.0;
    }

    // time(a) / time(b); 0 when b did not run.
    double ratio(const std::string &a, const std::string &b) const
    {
        const auto x = times.find(a), y = times.find(b);
        return x != times.end() && y != times.end() && y->second > 0 ? x->second / y->second : 0.0;
    }

    std::map<std::string, double> times;
};
