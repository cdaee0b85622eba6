// Start-up to the first painted frame: `vantiro` given the realistic 10 MB document on its command line,
// ending as soon as its window's canvas has painted (VANTIRO_EXIT_AFTER_FIRST_FRAME), beside
// `scenetool load --quiet` of the same file, the bare load. Both are whole processes, timed from the spawn
// to their exit; the window's figure should stay within twice the load's. The programs run offscreen
// unless a platform is set, with their settings in a temporary folder.
#include "tests/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

std::vector<std::string> environment() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        variables.emplace_back("QT_QPA_PLATFORM=offscreen");
    variables.emplace_back("XDG_CONFIG_HOME=" + (workFolder() / "config").string());
    variables.emplace_back("VANTIRO_RENDERING_BUNDLE=" VANTIRO_RENDERING_BUNDLE_SOURCE);
    variables.emplace_back("VANTIRO_EXIT_AFTER_FIRST_FRAME=1");
    return variables;
}

// Seconds from the spawn to the exit; false when the program failed.
bool timeRun(const std::vector<std::string>& arguments, double& seconds) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    static const std::vector<std::string> variables = environment();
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

} // namespace

BENCHMARK(BM_ScenetoolLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VantiroFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
