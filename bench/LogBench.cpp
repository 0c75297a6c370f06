// SPDX-License-Identifier: GPL-3.0-or-later
// LogBench: the cost of adding one line to the activity log, beside its
// floors: a plain read and rewrite of the same bytes with the C++ library,
// and the same rewrite flushed to the disk. Prints the ratios for each size
// of the log. Run it with
//   cmake --preset bench && cmake --build --preset bench --target log_bench && build/bench/bench/log_bench
#include "log/ActivityLog.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kMessage = " wurde die Hilfe aufgerufen !";
constexpr const char* kLine = "Am 14.03.2008 um 09:07:05  wurde die Hilfe aufgerufen !\r\n";

// A log of about `size` bytes (whole CR LF lines) in a fresh folder; the
// file is cut back to that size between two iterations.
class BenchLog {
public:
    explicit BenchLog(std::size_t size)
    {
        std::string pattern = (fs::temp_directory_path() / "quirindo-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder_ = pattern;
        fs::create_directory(folder_ / "Marlwick");
        path_ = quirindo::LogFileNameIn(folder_.string());
        const std::string line = kLine;
        std::string content;
        while (content.size() + line.size() <= size) {
            content += line;
        }
        size_ = content.size();
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~BenchLog() { fs::remove_all(folder_); }
    BenchLog(const BenchLog&) = delete;
    BenchLog& operator=(const BenchLog&) = delete;

    const std::string& Path() const { return path_; }
    std::size_t Size() const { return size_; }
    void CutBack() const { fs::resize_file(path_, size_); }

private:
    fs::path folder_;
    std::string path_;
    std::size_t size_ = 0;
};

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// WriteLog as the program calls it: the real clock and the user's formats.
void WriteLogLine(benchmark::State& state)
{
    const BenchLog log(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string logText = kMessage;
        quirindo::WriteLog(log.Path(), logText);
        state.PauseTiming();
        log.CutBack();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.Size()));
}

// The floor: read the whole file, add the same line, write it all back.
void PlainRewrite(benchmark::State& state)
{
    const BenchLog log(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string bytes = ReadWhole(log.Path());
        bytes += kLine;
        {
            std::ofstream out(log.Path(), std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        benchmark::DoNotOptimize(bytes.data());
        state.PauseTiming();
        log.CutBack();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.Size()));
}

// The floor with the same promise as WriteLog: the new bytes on the disk
// before the call returns. WriteLog flushes its new file before it replaces
// the log, so that a power cut cannot leave an empty log behind.
void DurableRewrite(benchmark::State& state)
{
    const BenchLog log(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string bytes = ReadWhole(log.Path());
        bytes += kLine;
        const int fd = ::open(log.Path().c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("rewrite failed");
        }
        if (fd >= 0) {
            ::close(fd);
        }
        state.PauseTiming();
        log.CutBack();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.Size()));
}

constexpr std::int64_t kKiB = 1024;
constexpr int kRepetitions = 5;
BENCHMARK(WriteLogLine)
    ->Arg(kKiB)
    ->Arg(kKiB* kKiB)
    ->Arg(10 * kKiB * kKiB)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainRewrite)
    ->Arg(kKiB)
    ->Arg(kKiB* kKiB)
    ->Arg(10 * kKiB * kKiB)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(DurableRewrite)
    ->Arg(kKiB)
    ->Arg(kKiB* kKiB)
    ->Arg(10 * kKiB * kKiB)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The console output, then one line per size: the median time of WriteLog
// over the median time of the floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            // "WriteLogLine/1048576/repeats:5/real_time": the size is the first argument.
            const std::string name = run.benchmark_name();
            const std::size_t slash = name.find('/');
            const long size = std::stol(name.substr(slash + 1));
            times_[name.substr(0, slash)][size].push_back(run.GetAdjustedRealTime());
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* floor : {"PlainRewrite", "DurableRewrite"}) {
            std::cout << "\nWriteLog over " << floor << " of the same bytes (medians):\n";
            for (const auto& [size, times] : times_["WriteLogLine"]) {
                const auto& floorTimes = times_[floor][size];
                if (!floorTimes.empty()) {
                    const double writeLog = Median(times);
                    const double plain = Median(floorTimes);
                    std::cout << "  " << std::setw(8) << size << " bytes: " << std::fixed << std::setprecision(0)
                              << writeLog << " us against " << plain << " us = " << std::setprecision(2)
                              << writeLog / plain << "x\n";
                }
            }
        }
    }

private:
    // benchmark name -> log size -> real times of the repetitions
    std::map<std::string, std::map<long, std::vector<double>>> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
