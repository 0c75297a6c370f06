// SPDX-License-Identifier: GPL-3.0-or-later
// LogBench: the cost of adding one line to the activity log.
// - WriteLogLine: WriteLog on a log whose lines all end with CR LF, which it
//   appends to, beside ReadThrough, one read of the same log in blocks: the
//   least that checking its line ends costs. The difference is the append.
// - NormalisingWrite: WriteLog on a log whose lines end with LF alone, which
//   it replaces by its saved form, streamed.
// - PlainRewrite and DurableRewrite: the floors of the earlier rewrite of
//   every line, a plain read and rewrite of the same bytes with the C++
//   library, and the same flushed to disk.
// - PeakMemory: the peak resident memory of a process that writes one line,
//   to an empty log and to logs of 200 MiB (counter peak_MiB).
// Prints the ratios and differences at the end. Run it with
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
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kMessage = " wurde die Hilfe aufgerufen !";
constexpr const char* kLine = "Am 14.03.2008 um 09:07:05  wurde die Hilfe aufgerufen !\r\n";
constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = kKiB * kKiB;

enum LineEnds : std::int64_t { crLf = 0, lfOnly = 1 };

// A log of about `size` bytes in whole lines in a fresh folder, made
// without holding it in memory; Restore puts its bytes back between two
// iterations.
class BenchLog {
public:
    BenchLog(std::int64_t size, std::int64_t ends)
    {
        std::string pattern = (fs::temp_directory_path() / "quirindo-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder_ = pattern;
        fs::create_directory(folder_ / "Marlwick");
        path_ = quirindo::LogFileNameIn(folder_.string());
        std::string line = kLine;
        if (ends == lfOnly) {
            line.erase(line.size() - 2, 1);
        }
        std::string block;
        while (block.size() + line.size() <= static_cast<std::size_t>(std::min(size, kMiB))) {
            block += line;
        }
        std::ofstream out(folder_ / "original", std::ios::binary);
        while (!block.empty() && size_ + block.size() <= static_cast<std::size_t>(size)) {
            out << block;
            size_ += block.size();
        }
        out.close();
        fs::copy_file(folder_ / "original", path_);
        crLf_ = ends == crLf;
    }
    ~BenchLog() { fs::remove_all(folder_); }
    BenchLog(const BenchLog&) = delete;
    BenchLog& operator=(const BenchLog&) = delete;

    const std::string& Path() const { return path_; }
    std::size_t Size() const { return size_; }
    // An append is cut off; a replaced log is copied back.
    void Restore() const
    {
        if (crLf_) {
            fs::resize_file(path_, size_);
        } else {
            fs::copy_file(folder_ / "original", path_, fs::copy_options::overwrite_existing);
        }
    }

private:
    fs::path folder_;
    std::string path_;
    std::size_t size_ = 0;
    bool crLf_ = true;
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
void WriteLogOn(benchmark::State& state, std::int64_t ends)
{
    const BenchLog log(state.range(0), ends);
    for (auto _ : state) {
        std::string logText = kMessage;
        quirindo::WriteLog(log.Path(), logText);
        state.PauseTiming();
        log.Restore();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.Size()));
}

void WriteLogLine(benchmark::State& state) { WriteLogOn(state, crLf); }
void NormalisingWrite(benchmark::State& state) { WriteLogOn(state, lfOnly); }

// The log read through once in blocks of the size WriteLog reads.
void ReadThrough(benchmark::State& state)
{
    const BenchLog log(state.range(0), crLf);
    std::vector<char> block(64 * kKiB);
    for (auto _ : state) {
        const int fd = ::open(log.Path().c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t total = 0;
        for (ssize_t n; (n = ::read(fd, block.data(), block.size())) > 0;) {
            total += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.Size()));
}

// The floor of a rewrite: read the whole file, add the line, write it back.
void PlainRewrite(benchmark::State& state)
{
    const BenchLog log(state.range(0), crLf);
    for (auto _ : state) {
        std::string bytes = ReadWhole(log.Path());
        bytes += kLine;
        {
            std::ofstream out(log.Path(), std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        benchmark::DoNotOptimize(bytes.data());
        state.PauseTiming();
        log.Restore();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.Size()));
}

// The same rewrite with WriteLog's promise: the bytes on the disk before the
// call returns.
void DurableRewrite(benchmark::State& state)
{
    const BenchLog log(state.range(0), crLf);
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
        log.Restore();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.Size()));
}

// A child process writes one line; its peak resident memory (ru_maxrss) is
// the figure. Every child starts as a copy of this process, so only the
// differences between sizes mean anything.
void PeakMemory(benchmark::State& state)
{
    const BenchLog log(state.range(0), state.range(1));
    double peakMiB = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            std::string logText = kMessage;
            try {
                quirindo::WriteLog(log.Path(), logText);
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child could not write its line");
        }
        peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.PauseTiming();
        log.Restore();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peakMiB;
}

constexpr int kRepetitions = 5;
// First: the CSV output takes its columns from the first benchmark.
BENCHMARK(PeakMemory)
    ->Args({0, crLf})
    ->Args({200 * kMiB, crLf})
    ->Args({200 * kMiB, lfOnly})
    ->Iterations(1)
    ->UseRealTime()
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
// Five repetitions of each size, in real time: the flush waits for the disk.
void UpTo10MiB(benchmark::internal::Benchmark* sizes)
{
    sizes->Arg(kKiB)->Arg(kMiB)->Arg(10 * kMiB)->UseRealTime()->Repetitions(kRepetitions);
    sizes->Unit(benchmark::kMicrosecond);
}
void UpTo200MiB(benchmark::internal::Benchmark* sizes)
{
    UpTo10MiB(sizes);
    sizes->Arg(200 * kMiB);
}
BENCHMARK(WriteLogLine)->Apply(UpTo200MiB);
BENCHMARK(ReadThrough)->Apply(UpTo200MiB);
BENCHMARK(NormalisingWrite)->Apply(UpTo200MiB);
BENCHMARK(PlainRewrite)->Apply(UpTo10MiB);
BENCHMARK(DurableRewrite)->Apply(UpTo10MiB);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string SizeText(long size)
{
    return size >= kMiB ? std::to_string(size / kMiB) + " MiB" : std::to_string(size / kKiB) + " KiB";
}

// The console output, then the comparisons, each of medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            // "WriteLogLine/1048576/repeats:5/real_time", "PeakMemory/0/0/iterations:1/...".
            const std::string name = run.benchmark_name();
            const std::size_t slash = name.find('/');
            const long size = std::stol(name.substr(slash + 1));
            std::string benchmark = name.substr(0, slash);
            if (benchmark == "PeakMemory") {
                const std::size_t next = name.find('/', slash + 1);
                benchmark += name.substr(next + 1, 1) == "1" ? "/LF" : "/CRLF";
                times_[benchmark][size].push_back(run.counters.at("peak_MiB").value);
            } else {
                times_[benchmark][size].push_back(run.GetAdjustedRealTime() / 1000.0);
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::cout << std::fixed;
        std::cout << "\nWriteLog appending, against one read through the log (ms):\n";
        for (const auto& [size, times] : times_["WriteLogLine"]) {
            const auto& read = times_["ReadThrough"][size];
            if (!read.empty()) {
                std::cout << "  " << std::setw(8) << SizeText(size) << ": " << std::setprecision(3) << Median(times)
                          << " - " << Median(read) << " = " << Median(times) - Median(read) << "\n";
            }
        }
        std::cout << "\nWriteLog replacing a log with LF line ends (ms):\n";
        for (const auto& [size, times] : times_["NormalisingWrite"]) {
            std::cout << "  " << std::setw(8) << SizeText(size) << ": " << std::setprecision(3) << Median(times)
                      << "\n";
        }
        for (const char* floor : {"PlainRewrite", "DurableRewrite"}) {
            std::cout << "\nWriteLog over " << floor << " of the same bytes (medians):\n";
            for (const auto& [size, times] : times_["WriteLogLine"]) {
                const auto& floorTimes = times_[floor][size];
                if (!floorTimes.empty()) {
                    std::cout << "  " << std::setw(8) << SizeText(size) << ": " << std::setprecision(3) << Median(times)
                              << " ms against " << Median(floorTimes) << " ms = " << std::setprecision(2)
                              << Median(times) / Median(floorTimes) << "x\n";
                }
            }
        }
        std::cout << "\nPeak resident memory of a process writing one line (MiB):\n";
        const double empty = Median(times_["PeakMemory/CRLF"][0]);
        std::cout << "  empty log: " << std::setprecision(1) << empty << "\n";
        for (const char* ends : {"CRLF", "LF"}) {
            for (const auto& [size, peaks] : times_[std::string("PeakMemory/") + ends]) {
                if (size > 0) {
                    std::cout << "  " << SizeText(size) << ", " << ends << " lines: " << Median(peaks) << " (+"
                              << Median(peaks) - empty << ")\n";
                }
            }
        }
    }

private:
    // benchmark -> log size -> milliseconds (or MiB) of the repetitions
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
