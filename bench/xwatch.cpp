// SPDX-License-Identifier: GPL-3.0-or-later
// xwatch: starts one program and watches it from outside, as an X client of
// the same server, printing its figures as "key=value" lines:
//   map_ms        start (just before fork) to the MapNotify of its top-level window
//   paint_ms      start to the first XDamage rectangle inside that window after the map
//   paint_cpu_ms  CPU time of the program (all threads) at that first paint
//   hwm_kb        VmHWM of the process, `settle` seconds after the map
//   idle_*        CPU time and wake-ups (all threads) over the `idle` seconds
//                 that follow, with no input
// CPU time is the run time the kernel counts for each thread (schedstat, in
// nanoseconds), summed over every thread; wake-ups are the voluntary context
// switches the kernel counts for each thread, summed likewise (see
// UsageTracker).
// With --click and --region it then clicks once into the window with xdotool
// and watches the region (the stopwatch display) for `run` seconds from its
// first repaint: CPU time and wake-ups per second, the display's frames, the
// repainted area inside and outside the region. It keeps the pixels of the
// first frame (--grab-first) and, after stopping the program (SIGSTOP)
// `run` seconds after that frame, those of the last (--grab), as PPM
// pictures for bench/readout.
// Before that, full-window repaints, each until damage has reached every
// pixel of the window, with the CPU time of the program and of the X server
// (--server-pid) from before it to a quarter of a second after:
//   expose_*   --expose N: a window of the watcher's own covers the window
//              and goes away; from its destruction to the window repainted
//   picture_*  --picture X,Y --pictures N: a click there shows a picture over
//              the whole window, which brings the board back by itself
//              (Quirindo's "Hilfe"); from the button's release, which the
//              watcher sends itself (XTEST) after the press and its repaint,
//              to the picture on screen. The first showing (which decodes the picture) is
//              not counted.
//   board_*    the board back after each counted picture (no time: the
//              program chooses the moment)
// Each as the median over the repaints, and every repaint's figure (_each).
// After those, with --keys N, it runs the shell command of --before-keys (if
// given), then sends N keys to the window, Tab and Shift+Tab in turn (each
// moves the keyboard and so repaints), one at a time, each as soon as the
// last one's repaints have ended, and times each from its press to the
// first repaint in the window:
//   key_first_ms        the first key
//   key_later_median_ms, key_later_max_ms  the keys after it
//   keys_unanswered     keys with no repaint within 10 s
// The keys are sent with XSendEvent, so that the time starts at the press
// itself, not at a helper program's start.
//
// Usage: xwatch [--settle S] [--idle S] [--focus] [--trace] [--server-pid PID]
//               [--expose N] [--picture X,Y --pictures N]
//               [--click X,Y --region X,Y,W,H --run S --grab-first FILE --grab FILE]
//               [--keys N [--before-keys COMMAND]] -- PROGRAM [ARGS...]
// Coordinates are relative to the client area of the watched window.
// Times come from CLOCK_MONOTONIC; an X event is timed when it is read.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

double Now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    long Area() const { return static_cast<long>(w) * h; }
};

Rect Intersect(const Rect& a, const Rect& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Union(const Rect& a, const Rect& b)
{
    if (a.Area() == 0)
        return b;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "xwatch: %s\n", message.c_str());
    std::exit(2);
}

// What the kernel counts for every thread of the process: the time it ran
// and how often it was put on a processor (the first and third fields of
// /proc/<pid>/task/<tid>/schedstat: nanoseconds, exact, and timeslices),
// and its voluntary context switches (/proc/<pid>/task/<tid>/status). A thread switches out voluntarily when it
// goes to sleep and so wakes up once for each: the voluntary switches are
// the wake-ups the figures count. A timeslice begins with each wake-up and
// again after each preemption, which depends on what else the machine runs.
// Threads come and go (Qt's thread pool ends its idle threads), so each
// thread's last reading is kept after it has ended: the sums then lose at
// most what an ended thread did since the last sample.
struct ThreadCounts {
    long long runNs = 0;
    long long slices = 0;
    long long voluntary = 0;
};

struct Usage {
    double cpuMs = 0;
    long long wakeups = 0;     // voluntary switches, all threads
    long long slices = 0;      // timeslices, all threads
    long long guiWakeups = 0;  // voluntary switches of the thread whose id is the process id
    int threads = 0;           // threads alive at this sample
};

class UsageTracker {
public:
    void Reset(pid_t pid)
    {
        pid_ = pid;
        threads_.clear();
    }

    // Reads every live thread; returns the sums over every thread seen.
    Usage Sample()
    {
        Usage usage;
        const std::string taskDir = "/proc/" + std::to_string(pid_) + "/task";
        if (DIR* dir = opendir(taskDir.c_str())) {
            while (dirent* entry = readdir(dir)) {
                if (entry->d_name[0] == '.')
                    continue;
                const long tid = std::atol(entry->d_name);
                if (auto counts = Read(taskDir + "/" + entry->d_name)) {
                    threads_[tid] = *counts;
                    ++usage.threads;
                }
            }
            closedir(dir);
        }
        for (const auto& [tid, counts] : threads_) {
            usage.cpuMs += static_cast<double>(counts.runNs) * 1e-6;
            usage.wakeups += counts.voluntary;
            usage.slices += counts.slices;
            if (tid == pid_)
                usage.guiWakeups += counts.voluntary;
        }
        return usage;
    }

private:
    static std::optional<ThreadCounts> Read(const std::string& base)
    {
        ThreadCounts counts;
        std::ifstream schedstat(base + "/schedstat");
        long long waitNs = 0;
        if (!(schedstat >> counts.runNs >> waitNs >> counts.slices))
            return std::nullopt;  // the thread has just ended
        std::ifstream status(base + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                counts.voluntary = std::atoll(line.c_str() + std::strlen("voluntary_ctxt_switches:"));
        }
        return counts;
    }

    pid_t pid_ = 0;
    std::map<long, ThreadCounts> threads_;  // by thread id, ended threads included
};

long ReadHwmKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Starts xdotool with these arguments; the caller waits for it with the
// event pump, so that no X event is read late while it runs.
pid_t StartXdotool(const std::vector<std::string>& args)
{
    std::vector<std::string> copy = args;
    copy.insert(copy.begin(), "xdotool");
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        Fail("cannot run xdotool");
    return pid;
}

// Which pixels of the watched window damage has reached since Reset.
class Coverage {
public:
    void Reset(const Rect& window)
    {
        window_ = window;
        covered_.assign(static_cast<std::size_t>(window.Area()), 0);
        count_ = 0;
    }

    // Returns true when this rectangle completes the window.
    bool Add(const Rect& area)
    {
        const Rect r = Intersect(area, window_);
        const long before = count_;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                auto& pixel = covered_[static_cast<std::size_t>(y - window_.y) * static_cast<std::size_t>(window_.w) +
                                       static_cast<std::size_t>(x - window_.x)];
                count_ += pixel == 0;
                pixel = 1;
            }
        return before < window_.Area() && Complete();
    }

    bool Complete() const { return window_.Area() > 0 && count_ == window_.Area(); }

private:
    Rect window_;
    std::vector<unsigned char> covered_;
    long count_ = 0;
};

struct Options {
    double settle = 2.0, idle = 5.0, run = 30.0;
    bool focus = false, trace = false;
    pid_t serverPid = 0;
    int exposures = 0, pictures = 0;
    std::optional<std::pair<int, int>> picture;
    std::optional<std::pair<int, int>> click;
    std::optional<Rect> region;
    std::string grab, grabFirst;
    int keys = 0;
    std::string beforeKeys;
    std::vector<char*> program;
};

Options ParseOptions(int argc, char** argv)
{
    Options o;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                Fail("missing value after " + a);
            return argv[++i];
        };
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--settle")
            o.settle = std::atof(next().c_str());
        else if (a == "--idle")
            o.idle = std::atof(next().c_str());
        else if (a == "--run")
            o.run = std::atof(next().c_str());
        else if (a == "--focus")
            o.focus = true;
        else if (a == "--trace")
            o.trace = true;
        else if (a == "--grab")
            o.grab = next();
        else if (a == "--grab-first")
            o.grabFirst = next();
        else if (a == "--keys")
            o.keys = std::atoi(next().c_str());
        else if (a == "--before-keys")
            o.beforeKeys = next();
        else if (a == "--server-pid")
            o.serverPid = static_cast<pid_t>(std::atol(next().c_str()));
        else if (a == "--expose")
            o.exposures = std::atoi(next().c_str());
        else if (a == "--pictures")
            o.pictures = std::atoi(next().c_str());
        else if (a == "--picture") {
            int x = 0, y = 0;
            if (std::sscanf(next().c_str(), "%d,%d", &x, &y) != 2)
                Fail("--picture X,Y");
            o.picture = std::make_pair(x, y);
        } else if (a == "--click") {
            int x = 0, y = 0;
            if (std::sscanf(next().c_str(), "%d,%d", &x, &y) != 2)
                Fail("--click X,Y");
            o.click = std::make_pair(x, y);
        } else if (a == "--region") {
            Rect r;
            if (std::sscanf(next().c_str(), "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) != 4)
                Fail("--region X,Y,W,H");
            o.region = r;
        } else
            Fail("unknown option " + a);
    }
    for (; i < argc; ++i) o.program.push_back(argv[i]);
    if (o.program.empty())
        Fail("no program given");
    o.program.push_back(nullptr);
    return o;
}

class Watcher {
public:
    explicit Watcher(const Options& options) : options_(options)
    {
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            Fail("cannot open the X display");
        fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
        root_ = DefaultRootWindow(display_);
        int error = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &error))
            Fail("the X server has no DAMAGE extension");
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        XSelectInput(display_, root_, SubstructureNotifyMask);
        // Raw rectangles on the root window: every drawing anywhere on the
        // screen, the inferiors' included, is reported as it happens.
        XDamageCreate(display_, root_, XDamageReportRawRectangles);
        XSync(display_, False);
    }

    int Run()
    {
        start_ = Now();
        pid_ = fork();
        if (pid_ < 0)
            Fail("fork failed");
        if (pid_ == 0) {
            execvp(options_.program[0], options_.program.data());
            std::perror("xwatch: exec");
            _exit(127);
        }
        usage_.Reset(pid_);
        if (!std::ifstream("/proc/" + std::to_string(pid_) + "/schedstat"))
            Fail("the kernel keeps no schedstat (CONFIG_SCHED_INFO): no exact CPU time");

        // Start-up: wait for the map, then for the first paint inside it.
        Pump(start_ + 30.0, [&] { return mapped_ > 0 && painted_ > 0; });
        if (mapped_ == 0) {
            Stop();
            Fail("no window was mapped within 30 s");
        }
        Print("map_ms", 1000.0 * (mapped_ - start_));
        Print("paint_ms", painted_ > 0 ? 1000.0 * (painted_ - start_) : -1.0);
        Print("paint_px", static_cast<double>(firstPaintArea_));
        Print("paint_cpu_ms", paintCpuMs_);
        if (options_.focus)
            Xdotool({"windowfocus", "--sync", std::to_string(window_)});

        // Peak memory after the start-up, then the idle cost.
        Pump(mapped_ + options_.settle, [] { return false; });
        Print("hwm_kb", static_cast<double>(ReadHwmKb(pid_)));
        const Usage idle0 = usage_.Sample();
        const long idleDamage0 = damageEvents_;
        const double idleStart = Now();
        Pump(idleStart + options_.idle, [] { return false; });
        const Usage idle1 = usage_.Sample();
        const double idleSeconds = Now() - idleStart;
        Print("idle_cpu_ms", idle1.cpuMs - idle0.cpuMs);
        Print("idle_wakeups", static_cast<double>(idle1.wakeups - idle0.wakeups));
        Print("idle_wakeups_per_s", static_cast<double>(idle1.wakeups - idle0.wakeups) / idleSeconds);
        Print("idle_cpu_ms_per_s", (idle1.cpuMs - idle0.cpuMs) / idleSeconds);
        Print("idle_repaints", static_cast<double>(damageEvents_ - idleDamage0));
        Print("threads", idle1.threads);

        if (options_.exposures > 0)
            WatchExposures();
        if (options_.picture && options_.pictures > 0)
            WatchPictures();
        if (options_.click && options_.region)
            WatchStopwatch();
        if (options_.keys > 0)
            WatchKeys();
        Stop();
        return 0;
    }

private:
    void WatchKeys()
    {
        if (!options_.focus)
            Xdotool({"windowfocus", "--sync", std::to_string(window_)});
        if (!options_.beforeKeys.empty() && std::system(options_.beforeKeys.c_str()) != 0)
            Fail("--before-keys failed: " + options_.beforeKeys);
        const KeyCode tab = XKeysymToKeycode(display_, XK_Tab);
        std::vector<double> later;
        double first = -1;
        int unanswered = 0;
        for (int i = 0; i < options_.keys; ++i) {
            keyAnswered_ = 0;
            keySent_ = Now();
            watchKey_ = true;
            SendKey(tab, i % 2 == 0 ? 0 : ShiftMask);
            Pump(keySent_ + 10.0, [&] { return keyAnswered_ > 0; });
            watchKey_ = false;
            const double ms = keyAnswered_ > 0 ? 1000.0 * (keyAnswered_ - keySent_) : -1;
            if (ms < 0)
                ++unanswered;
            else if (i == 0)
                first = ms;
            else
                later.push_back(ms);
            // The rest of this key's repaints.
            Pump(Now() + 0.3, [] { return false; });
        }
        Print("key_first_ms", first);
        Print("key_later_median_ms", later.empty() ? -1.0 : Median(later));
        Print("key_later_max_ms", later.empty() ? -1.0 : *std::max_element(later.begin(), later.end()));
        Print("keys_unanswered", unanswered);
    }

    // A key's press and release, as the X server would deliver them to the
    // window with the keyboard.
    void SendKey(KeyCode code, unsigned state)
    {
        XKeyEvent key{};
        key.display = display_;
        key.window = window_;
        key.root = root_;
        key.time = CurrentTime;
        key.x = key.y = key.x_root = key.y_root = 1;
        key.state = state;
        key.keycode = code;
        key.same_screen = True;
        key.type = KeyPress;
        XSendEvent(display_, window_, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
        key.type = KeyRelease;
        XSendEvent(display_, window_, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
        XFlush(display_);
    }

    // The CPU time of the program and of the X server over one repaint.
    struct RepaintCost {
        std::vector<double> ms, cpu, server, total;

        void Add(double milliseconds, const Usage& program0, const Usage& program1, const Usage& server0,
                 const Usage& server1)
        {
            ms.push_back(milliseconds);
            cpu.push_back(program1.cpuMs - program0.cpuMs);
            server.push_back(server1.cpuMs - server0.cpuMs);
            total.push_back(cpu.back() + server.back());
        }

        void Print(const std::string& name, bool timed) const
        {
            if (timed)
                PrintEach(name + "_ms", ms);
            PrintEach(name + "_cpu_ms", cpu);
            PrintEach(name + "_server_cpu_ms", server);
            PrintEach(name + "_total_cpu_ms", total);
        }
    };

    static void PrintEach(const std::string& key, const std::vector<double>& values)
    {
        Print(key.c_str(), Median(values));
        std::printf("%s_each=", key.c_str());
        for (std::size_t i = 0; i < values.size(); ++i) std::printf("%s%.3f", i ? "," : "", values[i]);
        std::printf("\n");
    }

    Usage ServerSample() { return options_.serverPid > 0 ? server_.Sample() : Usage{}; }

    // From now on, damage counts towards the window's coverage.
    void StartCoverage()
    {
        coverage_.Reset(windowRect_);
        coveredAt_ = 0;
    }

    // Waits until damage has reached every pixel of the window since
    // StartCoverage; fails after 10 s.
    double AwaitCoverage(const char* what)
    {
        Pump(Now() + 10.0, [&] { return coveredAt_ > 0; });
        if (coveredAt_ == 0) {
            Stop();
            Fail(std::string(what) + ": the window was not repainted whole within 10 s");
        }
        return coveredAt_;
    }

    // What the program still does after the last rectangle is counted too.
    void Settle()
    {
        Pump(Now() + 0.25, [] { return false; });
    }

    // The window uncovered: a window of the watcher's own, as large as it,
    // is put over it and destroyed again.
    void WatchExposures()
    {
        if (options_.serverPid > 0)
            server_.Reset(options_.serverPid);
        RepaintCost cost;
        for (int i = 0; i < options_.exposures; ++i) {
            XSetWindowAttributes attributes{};
            attributes.override_redirect = True;
            attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
            const Window cover =
                XCreateWindow(display_, root_, windowRect_.x, windowRect_.y, static_cast<unsigned>(windowRect_.w),
                              static_cast<unsigned>(windowRect_.h), 0, CopyFromParent, InputOutput, CopyFromParent,
                              CWOverrideRedirect | CWBackPixel, &attributes);
            StartCoverage();
            XMapWindow(display_, cover);
            XFlush(display_);
            AwaitCoverage("covering");  // the cover's background is drawn
            Settle();
            const Usage program0 = usage_.Sample(), server0 = ServerSample();
            StartCoverage();
            const double uncovered = Now();
            XDestroyWindow(display_, cover);
            XFlush(display_);
            const double repainted = AwaitCoverage("uncovered");
            Settle();
            cost.Add(1000.0 * (repainted - uncovered), program0, usage_.Sample(), server0, ServerSample());
        }
        cost.Print("expose", true);
    }

    // A picture over the whole window at a click, and the board after it.
    void WatchPictures()
    {
        if (options_.serverPid > 0)
            server_.Reset(options_.serverPid);
        const auto [x, y] = *options_.picture;
        int xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display_, &xtestEvent, &xtestError, &major, &minor))
            Fail("the X server has no XTEST extension");
        RepaintCost picture, board;
        for (int i = 0; i <= options_.pictures; ++i) {
            Settle();
            const Usage program0 = usage_.Sample(), server0 = ServerSample();
            // The pointer onto the button and the press, and their repaints;
            // the click is the release, which the program acts on.
            XTestFakeMotionEvent(display_, -1, windowRect_.x + x, windowRect_.y + y, CurrentTime);
            XTestFakeButtonEvent(display_, 1, True, CurrentTime);
            XFlush(display_);
            Settle();
            StartCoverage();
            const double clicked = Now();
            XTestFakeButtonEvent(display_, 1, False, CurrentTime);
            XFlush(display_);
            const double shown = AwaitCoverage("the picture");
            Settle();
            const Usage program1 = usage_.Sample(), server1 = ServerSample();
            StartCoverage();
            AwaitCoverage("the board after the picture");
            Settle();
            if (i > 0) {  // the first showing decodes the picture
                picture.Add(1000.0 * (shown - clicked), program0, program1, server0, server1);
                board.Add(0, program1, usage_.Sample(), server1, ServerSample());
            }
        }
        picture.Print("picture", true);
        board.Print("board", false);
    }

    // The stopwatch: one click, then `run` seconds from the display's first
    // repaint, whose pixels are kept (--grab-first) so that bench/readout can
    // tell which reading it showed.
    void WatchStopwatch()
    {
        region_ = *options_.region;
        region_.x += windowRect_.x;
        region_.y += windowRect_.y;
        const auto [cx, cy] = *options_.click;
        if (!options_.focus)
            Xdotool({"windowfocus", "--sync", std::to_string(window_)});
        regionFirst_ = 0;
        watchRegion_ = true;
        clickSent_ = Now();
        Xdotool(
            {"mousemove", "--window", std::to_string(window_), std::to_string(cx), std::to_string(cy), "click", "1"});
        Pump(clickSent_ + 5.0, [&] { return regionFirst_ > 0; });
        if (regionFirst_ == 0) {
            Print("run_started", 0);
            return;
        }
        Print("run_started", 1);
        // From the click's first repaint (the pressed button) to the display's.
        Print("click_to_display_ms", 1000.0 * (regionFirst_ - clickAnswered_));
        // The reading on the screen at `stopAt` should be the first repaint's
        // reading plus `run` seconds, less at most one refresh.
        const double stopAt = regionFirst_ + options_.run;
        // Skip the click's own repaints (button, marks) before counting.
        Pump(regionFirst_ + 0.5, [] { return false; });
        const Usage run0 = usage_.Sample();
        countFrom_ = Now();
        counting_ = true;
        Pump(stopAt, [] { return false; });
        kill(pid_, SIGSTOP);
        const double stoppedAt = Now();
        counting_ = false;
        const Usage run1 = usage_.Sample();
        const double seconds = stoppedAt - countFrom_;
        Print("run_seconds_counted", seconds);
        Print("run_cpu_ms_per_s", (run1.cpuMs - run0.cpuMs) / seconds);
        Print("run_wakeups_per_s", static_cast<double>(run1.wakeups - run0.wakeups) / seconds);
        Print("run_timeslices_per_s", static_cast<double>(run1.slices - run0.slices) / seconds);
        Print("run_threads", run1.threads);
        Print("run_gui_wakeups_per_s", static_cast<double>(run1.guiWakeups - run0.guiWakeups) / seconds);
        Print("run_repaints_per_s", static_cast<double>(runEvents_) / seconds);
        Print("run_display_frames_per_s", static_cast<double>(displayFrames_.size()) / seconds);
        Print("run_cpu_ms_per_frame",
              displayFrames_.empty() ? 0.0 : (run1.cpuMs - run0.cpuMs) / static_cast<double>(displayFrames_.size()));
        Print("run_refresh_ms", 1000.0 * MedianGap(displayFrames_));
        Print("run_longest_gap_ms", 1000.0 * LongestGap(displayFrames_));
        Print("run_px_inside_per_s", static_cast<double>(runInside_) / seconds);
        Print("run_px_outside_per_s", static_cast<double>(runOutside_) / seconds);
        Print("run_px_per_frame", displayFrames_.empty() ? 0.0
                                                         : static_cast<double>(runInside_ + runOutside_) /
                                                               static_cast<double>(displayFrames_.size()));
        Print("run_stop_late_ms", 1000.0 * (stoppedAt - stopAt));
        // Where the repaints outside the display were, relative to the window.
        if (outsideBox_.Area() > 0)
            std::printf("run_outside_box=%dx%d+%d+%d\n", outsideBox_.w, outsideBox_.h, outsideBox_.x - windowRect_.x,
                        outsideBox_.y - windowRect_.y);
        // What the client had already sent is drawn by now; then take the pixels.
        usleep(100000);
        XSync(display_, False);
        if (!options_.grab.empty())
            Grab(region_, options_.grab);
    }

    // Display frames: damage to the display less than 2 ms after the last
    // belongs to the same frame.
    void CountFrame(double when)
    {
        if (displayFrames_.empty() || when - displayFrames_.back() > 0.002)
            displayFrames_.push_back(when);
    }

    static double MedianGap(const std::vector<double>& times)
    {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
        return gaps.empty() ? 0 : Median(std::move(gaps));
    }

    static double LongestGap(const std::vector<double>& times)
    {
        double longest = 0;
        for (std::size_t i = 1; i < times.size(); ++i) longest = std::max(longest, times[i] - times[i - 1]);
        return longest;
    }

    // Runs xdotool and reads X events, timed as they come, until it ends.
    double Xdotool(const std::vector<std::string>& args)
    {
        helper_ = StartXdotool(args);
        Pump(Now() + 10.0, [&] { return helper_ == 0; });
        if (helper_ != 0)
            Fail("xdotool did not finish");
        return Now();
    }

    void Grab(const Rect& r, const std::string& path)
    {
        XImage* image = XGetImage(display_, root_, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h),
                                  AllPlanes, ZPixmap);
        if (!image)
            Fail("XGetImage failed");
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out)
            Fail("cannot write " + path);
        std::fprintf(out, "P6\n%d %d\n255\n", r.w, r.h);
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>((p >> 16) & 0xff),
                                              static_cast<unsigned char>((p >> 8) & 0xff),
                                              static_cast<unsigned char>(p & 0xff)};
                std::fwrite(rgb, 1, 3, out);
            }
        std::fclose(out);
        XDestroyImage(image);
    }

    // Reads X events until `done` holds or the deadline passes.
    void Pump(double deadline, const std::function<bool()>& done)
    {
        const int fd = ConnectionNumber(display_);
        while (!done()) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                Handle(event, Now());
                if (done())
                    return;
            }
            if (helper_ != 0) {
                int status = 0;
                if (waitpid(helper_, &status, WNOHANG) == helper_) {
                    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                        std::fprintf(stderr, "xwatch: xdotool failed\n");
                    helper_ = 0;
                    continue;
                }
            }
            const double now = Now();
            if (pid_ > 0 && now - sampled_ >= SamplePeriod) {
                usage_.Sample();  // keeps each thread's counts in case it ends
                sampled_ = now;
            }
            const double left = deadline - now;
            if (left <= 0)
                return;
            pollfd p{fd, POLLIN, 0};
            // While xdotool runs, look at it every 2 ms; the threads at least
            // every SamplePeriod.
            const int wait = std::min(static_cast<int>(left * 1000.0) + 1, static_cast<int>(SamplePeriod * 1000.0));
            poll(&p, 1, helper_ != 0 ? std::min(wait, 2) : wait);
        }
    }

    void Handle(const XEvent& event, double when)
    {
        if (event.type == MapNotify && mapped_ == 0 && event.xmap.event == root_ && !event.xmap.override_redirect) {
            if (!OwnedByChild(event.xmap.window))
                return;
            mapped_ = when;
            window_ = event.xmap.window;
            XWindowAttributes attributes;
            XGetWindowAttributes(display_, window_, &attributes);
            windowRect_ = {attributes.x, attributes.y, attributes.width, attributes.height};
            if (options_.trace)
                std::fprintf(stderr, "%9.3f ms map 0x%lx %dx%d+%d+%d\n", 1000 * (when - start_), window_, windowRect_.w,
                             windowRect_.h, windowRect_.x, windowRect_.y);
            return;
        }
        if (event.type != damageEvent_ + XDamageNotify)
            return;
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        const Rect area{damage.area.x, damage.area.y, damage.area.width, damage.area.height};
        if (options_.trace)
            std::fprintf(stderr, "%9.3f ms damage %dx%d+%d+%d\n", 1000 * (when - start_), area.w, area.h, area.x,
                         area.y);
        if (mapped_ == 0)
            return;
        const long inWindow = Intersect(area, windowRect_).Area();
        if (inWindow == 0)
            return;
        ++damageEvents_;
        if (coveredAt_ == 0 && coverage_.Add(area))
            coveredAt_ = when;
        if (painted_ == 0) {
            painted_ = when;
            firstPaintArea_ = inWindow;
            paintCpuMs_ = usage_.Sample().cpuMs;
        }
        if (watchKey_ && keyAnswered_ == 0 && when >= keySent_)
            keyAnswered_ = when;
        // The click's first repaint anywhere in the window: the handler has run.
        if (watchRegion_ && clickAnswered_ == 0 && when >= clickSent_)
            clickAnswered_ = when;
        if (watchRegion_ && regionFirst_ == 0 && Intersect(area, region_).Area() > 0) {
            regionFirst_ = when;
            // The first reading, taken off the screen before the next frame.
            if (!options_.grabFirst.empty())
                Grab(region_, options_.grabFirst);
        }
        if (counting_) {
            const long inside = Intersect(area, region_).Area();
            ++runEvents_;
            runInside_ += inside;
            if (inside > 0)
                CountFrame(when);
            runOutside_ += inWindow - inside;
            if (inWindow > inside)
                outsideBox_ = Union(outsideBox_, Intersect(area, windowRect_));
        }
    }

    // True when the window's _NET_WM_PID names the started program, or when
    // the window carries no such property.
    bool OwnedByChild(Window window)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) != Success ||
            !data)
            return true;
        const long pid = count == 1 && format == 32 ? *reinterpret_cast<long*>(data) : pid_;
        XFree(data);
        return pid == pid_;
    }

    void Stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        kill(pid_, SIGCONT);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    static void Print(const char* key, double value) { std::printf("%s=%.3f\n", key, value); }

    static constexpr double SamplePeriod = 0.25;  // seconds between two readings of the threads

    Options options_;
    UsageTracker usage_;
    UsageTracker server_;  // the X server's threads (--server-pid)
    Coverage coverage_;
    double coveredAt_ = 0;  // when damage last completed the coverage; 0 while it is incomplete
    double sampled_ = 0;
    Display* display_ = nullptr;
    Window root_ = 0;
    Window window_ = 0;
    Atom pidAtom_ = None;
    int damageEvent_ = 0;
    pid_t pid_ = 0;
    double start_ = 0, mapped_ = 0, painted_ = 0;
    double paintCpuMs_ = 0;  // CPU time of all threads at the first paint
    long firstPaintArea_ = 0;
    Rect windowRect_;
    Rect region_;
    long damageEvents_ = 0;
    bool watchRegion_ = false, counting_ = false, watchKey_ = false;
    double keySent_ = 0, keyAnswered_ = 0;
    double regionFirst_ = 0, countFrom_ = 0, clickSent_ = 0, clickAnswered_ = 0;
    pid_t helper_ = 0;  // a running xdotool
    long runEvents_ = 0, runInside_ = 0, runOutside_ = 0;
    std::vector<double> displayFrames_;  // when each repaint of the display began
    Rect outsideBox_;                    // bounding box of the repaints outside the region
};

}  // namespace

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    return Watcher(ParseOptions(argc, argv)).Run();
}
