// Calls of the library entries as a host makes them: the first call of a fresh
// process (the output buffer's pages are touched for the first time) and a warm call
// after it. Each iteration forks a child that loads the built shared library, makes
// the calls and hands their times back; only the calls are timed, not the load.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Times {
    double first = -1;
    double warm = -1;
};

std::string mapText(const std::string& name, const std::string& value) {
    return "\x1C"
           "QVLTemplateName\x18"
           "Hello\x05 FirstName\x18" +
           name +
           "\x05 "
           "City\x18" +
           value + "\x1D";
}

const fs::path& workFolder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("qv_bench_shell_" + std::to_string(::getpid()));
        fs::create_directories(p / "templates");
        std::ofstream(p / "templates" / "Hello.QLT")
            << "PAPERSIZE=LETTER\nFONTNAME=Arial\nTEXT=Dear [FirstName],\n"
               "TEXT=Thank you for writing from [City].\n";
        return p;
    }();
    return folder;
}

double secondsOf(const auto& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `calls` in a child process with the library loaded and its stdout silenced.
template <class Calls> Times inChild(const char* library, Calls calls) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        fs::current_path(workFolder());
        Times t;
        if (void* lib = ::dlopen((std::string(QV_LIB_DIR) + "/" + library).c_str(), RTLD_NOW | RTLD_LOCAL))
            t = calls(lib);
        (void)!::write(fds[1], &t, sizeof t);
        ::_exit(0);
    }
    ::close(fds[1]);
    Times t;
    if (::read(fds[0], &t, sizeof t) != sizeof t) t = {};
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return t;
}

Times lettersCalls(void* lib) {
    using Print = char* (*)(char*, char*, char*, char*);
    auto print = reinterpret_cast<Print>(::dlsym(lib, "_cppPrintLetters"));
    if (!print) return {};
    std::string title = "Bench", file = "Letters.PDF", folder = (workFolder() / "templates").string();
    std::string data = "\x1E";
    data += mapText("Anna", "Austin");
    data += "\x1F";
    Times t;
    t.first = secondsOf([&] { print(title.data(), file.data(), data.data(), folder.data()); });
    t.warm = secondsOf([&] { print(title.data(), file.data(), data.data(), folder.data()); });
    return t;
}

Times reportsCalls(void* lib) {
    using Print = char* (*)(char*, char*, char*, char*);
    auto print = reinterpret_cast<Print>(::dlsym(lib, "_dllPrintReport"));
    if (!print) return {};
    // An unknown report type: the call does nothing but its buffer work.
    std::string type = "PrintTest", title = "Bench", file = "Report.PDF", data = "<>AppStatusData<>";
    Times t;
    t.first = secondsOf([&] { print(type.data(), title.data(), file.data(), data.data()); });
    t.warm = secondsOf([&] { print(type.data(), title.data(), file.data(), data.data()); });
    return t;
}

template <Times (*Calls)(void*)> void callTimes(benchmark::State& state, const char* library, bool warm) {
    for (auto _ : state) {
        const Times t = inChild(library, Calls);
        const double s = warm ? t.warm : t.first;
        if (s < 0) {
            state.SkipWithError("the library could not be called");
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_LettersFirstCall(benchmark::State& state) {
    callTimes<lettersCalls>(state, "libQVLetters.so", false);
}
void BM_LettersWarmCall(benchmark::State& state) {
    callTimes<lettersCalls>(state, "libQVLetters.so", true);
}
void BM_ReportsFirstCall(benchmark::State& state) {
    callTimes<reportsCalls>(state, "libQVReports.so", false);
}
void BM_ReportsWarmCall(benchmark::State& state) {
    callTimes<reportsCalls>(state, "libQVReports.so", true);
}

} // namespace

BENCHMARK(BM_LettersFirstCall)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_LettersWarmCall)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ReportsFirstCall)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ReportsWarmCall)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
