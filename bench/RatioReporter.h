#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Prints as the console reporter does and keeps each benchmark's real time, so that a run can
// print the ratio of two of them at the end. A benchmark repeated gives the median of its
// runs, under its name and under its function's name.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration)
                continue;
            std::vector<double> &all = m_runs[r.run_name.function_name];
            all.push_back(r.GetAdjustedRealTime());
            times[r.benchmark_name()] = times[r.run_name.function_name] = median(all);
        }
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

    // The real times of every run of a benchmark function, in the order they ran.
    const std::vector<double> &runsOf(const std::string &function) const
    {
        static const std::vector<double> none;
        const auto x = m_runs.find(function);
        return x != m_runs.end() ? x->second : none;
    }

    static double median(std::vector<double> v)
    {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        const size_t h = v.size() / 2;
        return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
    }

    std::map<std::string, double> times;

private:
    std::map<std::string, std::vector<double>> m_runs;
};

// The command line of a benchmark whose figure compares two sides that a busy machine slows by
// chance: every benchmark runs `repetitions` times, the runs of all of them shuffled among each
// other, so that each side's median is taken over the same stretch of time. Flags given on the
// real command line come after and win.
class Interleaved
{
public:
    Interleaved(int argc, char **argv, int repetitions)
        : m_own{"--benchmark_repetitions=" + std::to_string(repetitions),
                "--benchmark_enable_random_interleaving=true"}
    {
        m_argv.push_back(argv[0]);
        for (std::string &s : m_own)
            m_argv.push_back(s.data());
        for (int i = 1; i < argc; ++i)
            m_argv.push_back(argv[i]);
        m_argc = int(m_argv.size());
        m_argv.push_back(nullptr);
    }

    int &argc() { return m_argc; }
    char **argv() { return m_argv.data(); }

private:
    std::vector<std::string> m_own;
    std::vector<char *> m_argv;
    int m_argc = 0;
};
