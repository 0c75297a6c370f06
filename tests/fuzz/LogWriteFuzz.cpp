// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: a line written to a log of arbitrary old bytes. Afterwards the
// log holds the old bytes with their line ends made CR LF (cut at CR LF, at a
// lone CR and at a lone LF; a last line without an end gets one), then the
// new line and CR LF: no other byte is lost, added or changed. Every way of
// writing gives these same bytes: appended in place where the old bytes stay
// as they are, or replaced through an unnamed or a named new file, read in
// blocks of any size. The line-end check and the normalising stream, fed in
// pieces, agree with the same reference. Where the file system offers no
// lock, the line is appended in place to the old bytes as they are, after
// CR LF where their last line has no end.
// Input: the first byte picks the block size (1 to 256), the rest is the log.
#include "log/ActivityLog.h"
#include "log/LogLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kMessage = " wurde die Hilfe aufgerufen !";
constexpr const char* kLine = "Am 14.03.2008 um 09:07:05  wurde die Hilfe aufgerufen !\r\n";

// The rule in its plainest form: the lines, then each with CR LF.
std::string Reference(std::string_view old)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // a line has begun and not ended
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (old[i] == '\r' || old[i] == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (old[i] == '\r' && i + 1 < old.size() && old[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += old[i];
            open = true;
        }
    }
    if (open) {
        lines.push_back(line);
    }
    std::string saved;
    for (const std::string& each : lines) {
        saved += each + "\r\n";
    }
    return saved;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "log write: %s\n", what);
    std::abort();
}

class FixedFormat final : public quirindo::DateTimeFormat {
public:
    std::string ShortDate(const quirindo::LocalDateTime&) const override { return "14.03.2008"; }
    std::string LongTime(const quirindo::LocalDateTime&) const override { return "09:07:05"; }
};

// A folder of its own for the run, on a memory file system where there is
// one (flushing costs nothing there), removed at the end.
class Folder {
public:
    Folder()
    {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "quirindo-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            Fail("no folder");
        }
        path_ = pattern;
        fs::create_directory(path_ / "Marlwick");
    }
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ino_t InodeOf(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        Fail("no log");
    }
    return info.st_ino;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t blockSize = 1 + data[0];
    const std::string_view old(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string saved = Reference(old);
    const bool keepsOldBytes = saved == old;

    // The pure parts, in pieces of the block size.
    quirindo::CrLfCheck check;
    quirindo::CrLfLines lines;
    std::string streamed;
    for (std::size_t at = 0; at < old.size(); at += blockSize) {
        check.Add(old.substr(at, blockSize));
        lines.Add(old.substr(at, blockSize), streamed);
    }
    lines.Finish(streamed);
    if (check.Saved() != keepsOldBytes || check.Size() != old.size()) {
        Fail("the check of the line ends disagrees with the reference");
    }
    if (streamed != saved) {
        Fail("the normalising stream disagrees with the reference");
    }

    // The file, each way.
    static const Folder folder;
    static const FixedFormat format;
    const std::string path = quirindo::LogFileNameIn(folder.Path().string());
    struct Way {
        bool alwaysReplace;
        bool namedFile;
        std::size_t blockSize;
        bool locks = true;  // false: as on a file system without locks
    };
    const bool endsLine = old.empty() || old.back() == '\r' || old.back() == '\n';
    for (const Way& way : {Way{false, false, 64 * 1024}, Way{false, false, blockSize}, Way{true, false, blockSize},
                           Way{true, true, blockSize}, Way{true, false, blockSize, false}}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(old.data(), static_cast<std::streamsize>(old.size()));
        const ino_t inode = InodeOf(path);
        quirindo::LogServices services;
        services.readClock = [] { return quirindo::LocalDateTime{2008, 3, 14, 9, 7, 5, 0}; };
        services.formats = &format;
        services.file.alwaysReplace = way.alwaysReplace;
        services.file.blockSize = way.blockSize;
        services.file.refuses = [way](quirindo::LogStep step) {
            return (way.namedFile && step == quirindo::LogStep::unnamedFile) ||
                   (!way.locks && step == quirindo::LogStep::lock);
        };
        std::string logText = kMessage;
        try {
            quirindo::WriteLog(path, logText, services);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "log write: %s\n", error.what());
            Fail("WriteLog failed");
        }
        if (!way.locks) {
            if (ReadBytes(path) != std::string(old) + (endsLine ? "" : "\r\n") + kLine) {
                Fail("without locks, the log holds other bytes than its old ones and the new line");
            }
            if (InodeOf(path) != inode) {
                Fail("without locks, the log was replaced");
            }
            continue;
        }
        if (ReadBytes(path) != saved + kLine) {
            Fail("the log holds other bytes than its old content normalised and the new line");
        }
        if ((InodeOf(path) == inode) != (keepsOldBytes && !way.alwaysReplace)) {
            Fail("the line was appended where old bytes had to change, or the other way round");
        }
    }
    const fs::directory_iterator names(folder.Path() / "Marlwick");
    if (std::distance(fs::begin(names), fs::end(names)) != 1) {
        Fail("a file was left beside the log");
    }
    return 0;
}
