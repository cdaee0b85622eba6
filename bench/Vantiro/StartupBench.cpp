// Start-up to the first painted frames: `vantiro` given the realistic 10 MB document on its command line,
// ending as soon as its window's canvas has painted the document's content (VANTIRO_EXIT_AFTER_FIRST_FRAME),
// or its window's first frame ("window"), beside `scenetool load --quiet` of the same file, the bare load.
// All are whole processes, timed from the spawn to their exit, with their settings in a temporary folder.
// BM_VantiroFirstFrame runs offscreen unless a platform is set; BM_LaunchToContentOverLoad runs the program
// on a real X server (an Xvfb it starts for the run) and offscreen, best of a few runs each, and prints the
// launch to content over the bare load beside its target of 1.3, and the time to the window.
#include "tests/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

using namespace vantiro;

// The folder of this run's document and settings, removed when the program ends.
class WorkFolder {
public:
    WorkFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("vantiro-startup-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_ / "config");
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& workFolder() {
    static const WorkFolder folder;
    return folder.path();
}

const std::string& realisticDocument() {
    static const std::string path = [] {
        SyntheticDocument::Options options =
            SyntheticDocument::Options::of(SyntheticDocument::Style::realistic);
        options.minimumBytes = 10'000'000;
        const std::string text = SyntheticDocument::text(options);
        const std::string file = (workFolder() / "realistic-10mb.excalidraw").string();
        std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        return file;
    }();
    return path;
}

// Where the program shows its window and which frame ends it.
struct Launch {
    // None: offscreen, unless the environment names a platform.
    std::optional<std::string> display;
    std::string frame = "content";
};

std::vector<std::string> environment(const Launch& launch) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text(*variable);
        if (launch.display && (text.starts_with("DISPLAY=") || text.starts_with("QT_QPA_PLATFORM=")))
            continue;
        variables.push_back(text);
    }
    if (launch.display) {
        variables.emplace_back("QT_QPA_PLATFORM=xcb");
        variables.emplace_back("DISPLAY=" + *launch.display);
    } else if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        variables.emplace_back("QT_QPA_PLATFORM=offscreen");
    }
    variables.emplace_back("XDG_CONFIG_HOME=" + (workFolder() / "config").string());
    variables.emplace_back("VANTIRO_RENDERING_BUNDLE=" VANTIRO_RENDERING_BUNDLE_SOURCE);
    variables.emplace_back("VANTIRO_EXIT_AFTER_FIRST_FRAME=" + launch.frame);
    return variables;
}

// An X server of the run's own, started on first use with a display number it picks, ended with the
// program. None when Xvfb cannot be started.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        const std::string fd = std::to_string(ready[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1920x1080x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        if (spawned != 0) {
            ::close(ready[0]);
            server_ = 0;
            return;
        }
        // The server writes its display number once it accepts connections.
        std::string number;
        char c = 0;
        while (::read(ready[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        ::close(ready[0]);
        if (!number.empty())
            display_ = ":" + number;
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() {
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
    }
    const std::optional<std::string>& display() const { return display_; }

private:
    pid_t server_ = 0;
    std::optional<std::string> display_;
};

const std::optional<std::string>& virtualDisplay() {
    static const VirtualDisplay display;
    return display.display();
}

// Seconds from the spawn to the exit; false when the program failed.
bool timeRun(const std::vector<std::string>& arguments, double& seconds, const Launch& launch = {}) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> variables = environment(launch);
    std::vector<char*> envp;
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Quiet: the programs' messages are not what is timed.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void runProcess(benchmark::State& state, const std::vector<std::string>& arguments) {
    for (auto _ : state) {
        double seconds = 0;
        if (!timeRun(arguments, seconds)) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(realisticDocument()));
}

void BM_VantiroFirstFrame(benchmark::State& state) {
    runProcess(state, {VANTIRO_PROGRAM, realisticDocument()});
}

void BM_ScenetoolLoad(benchmark::State& state) {
    runProcess(state, {SCENETOOL_PROGRAM, "load", "--quiet", realisticDocument()});
}

// The best of the runs of one program, in milliseconds.
struct Best {
    double milliseconds = std::numeric_limits<double>::infinity();

    // False when the program failed.
    bool time(const std::vector<std::string>& arguments, const Launch& launch) {
        double seconds = 0;
        if (!timeRun(arguments, seconds, launch))
            return false;
        milliseconds = std::min(milliseconds, seconds * 1000);
        return true;
    }
};

// Launch to content on a real X server and offscreen, and launch to the window on the X server, each over
// the bare load of the same file, best of five rounds that run each program once in turn (so that a burst
// of load elsewhere on the machine weighs on all alike). Target: content within 1.3 times the bare load
// (the window shows first and the file is read off the main thread meanwhile).
void BM_LaunchToContentOverLoad(benchmark::State& state) {
    const std::optional<std::string>& display = virtualDisplay();
    if (!display) {
        state.SkipWithError("Xvfb could not be started (scripts/install-deps installs it)");
        return;
    }
    constexpr int rounds = 5;
    const std::vector<std::string> program{VANTIRO_PROGRAM, realisticDocument()};
    const std::vector<std::string> bareLoad{SCENETOOL_PROGRAM, "load", "--quiet", realisticDocument()};
    Best load, xvfbWindow, xvfbContent, offscreenContent;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            if (!load.time(bareLoad, {}) ||
                !xvfbWindow.time(program, {.display = display, .frame = "window"}) ||
                !xvfbContent.time(program, {.display = display, .frame = "content"}) ||
                !offscreenContent.time(program, {.display = std::nullopt, .frame = "content"})) {
                state.SkipWithError("a program failed");
                return;
            }
        }
        state.SetIterationTime((load.milliseconds + xvfbWindow.milliseconds + xvfbContent.milliseconds +
                                offscreenContent.milliseconds) /
                               1000);
    }
    state.counters["fileMB"] = static_cast<double>(std::filesystem::file_size(realisticDocument())) / 1e6;
    state.counters["loadMs"] = load.milliseconds;
    state.counters["xvfbWindowMs"] = xvfbWindow.milliseconds;
    state.counters["xvfbContentMs"] = xvfbContent.milliseconds;
    state.counters["offscreenContentMs"] = offscreenContent.milliseconds;
    state.counters["xvfbWindowOverLoad"] = xvfbWindow.milliseconds / load.milliseconds;
    state.counters["xvfbContentOverLoad"] = xvfbContent.milliseconds / load.milliseconds;
    state.counters["offscreenContentOverLoad"] = offscreenContent.milliseconds / load.milliseconds;
    state.counters["contentOverLoadTarget"] = 1.3;
}

} // namespace

BENCHMARK(BM_ScenetoolLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VantiroFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LaunchToContentOverLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
