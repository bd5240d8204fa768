// A native host that ends its process while another of its threads is still in a print
// call, the way a service is stopped in the middle of a job: the process's exit handlers
// then run under the call. Neither may crash, hang or trip a sanitizer.
//
//   qv_exit_host letters LIBRARY LETTERSFOLDER DELAY_MS
//   qv_exit_host report LIBRARY DATAFOLDER DELAY_MS
//     loads the library, starts a large call on a thread of its own (the sample letters
//     repeated to 10,000, or the register fixture made 12,000 rows long), waits until the
//     call is running, then DELAY_MS milliseconds more, and calls exit(0). Prints "exit
//     during the call" or "exit after the call".
//   qv_exit_host runs N COMMAND...
//     runs COMMAND N times, each with a delay from 50 to 600 ms appended, and counts the
//     runs that died on a signal, ended with another status than 0, printed a sanitizer
//     report or did not end within five minutes. Succeeds when there are none, and at
//     least one run ended during its call.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "letters/shell/QVLetters.h"
#include "xlib/Xmask.h"

extern char** environ;

namespace {

std::atomic<bool> callRunning{false};
std::atomic<bool> callEnded{false};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "qv_exit_host: %s\n", what.c_str());
    std::exit(2);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Registered before the library loads, so it runs after the library's own exit handlers:
// the process then lives on a little with the call still running, as a JVM does after
// them, and whatever those handlers destroyed is used by the call if it still needs it.
void linger() {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

void* symbol(const char* library, const char* name) {
    static const bool lingering = std::atexit(linger) == 0;
    (void)lingering;
    void* lib = dlopen(library, RTLD_NOW);
    if (!lib) fail(dlerror());
    void* sym = dlsym(lib, name);
    if (!sym) fail(std::string("no ") + name + " in " + library);
    return sym;
}

std::string listText(const std::vector<std::string>& items) {
    std::string t = vectorBegin;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) t += std::string(itemSep) + " ";
        t += items[i];
    }
    return t + vectorEnd;
}

// The sample letters' list, its letters repeated to 10,000.
std::string manyLetters(const std::string& templateFolder) {
    const std::string sample = readFile(templateFolder + "/sample_letters.qvd");
    const size_t end = sample.rfind(vectorEnd[0]);
    if (sample.empty() || sample[0] != vectorBegin[0] || end == std::string::npos) fail("no sample letters");
    const std::string body = sample.substr(1, end - 1);
    const auto perCopy = std::count(body.begin(), body.end(), mapBegin[0]); // one map a letter
    if (perCopy == 0) fail("no sample letters");
    std::vector<std::string> copies(10000 / perCopy, body);
    return listText(copies);
}

// The register fixture (100 rows) with each of its lists 120 times as long: 12,000 rows,
// some 270 pages.
std::string bigRegister(const std::string& dataFolder) {
    const std::string text = readFile(dataFolder + "/reports/PrintLAR.txt");
    std::string out;
    size_t at = 0;
    for (size_t open; (open = text.find(vectorBegin[0], at)) != std::string::npos;) {
        const size_t close = text.find(vectorEnd[0], open);
        if (close == std::string::npos) break;
        const std::string items = text.substr(open + 1, close - open - 1);
        out.append(text, at, open + 1 - at);
        for (int i = 0; i < 120; ++i)
            out += (i ? std::string(itemSep) + " " : std::string()) + items;
        at = close;
    }
    if (at == 0) fail("no register data");
    return out.append(text, at);
}

// The library's first host log line comes from inside the call, under its lock.
void onLogLine(void*, const char*) {
    callRunning = true;
}
QVLLogList hostList{onLogLine, nullptr};

[[noreturn]] void exitAfter(int delayMs) {
    while (!callRunning)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    std::printf("exit %s the call\n", callEnded ? "after" : "during");
    std::fflush(stdout);
    std::exit(0);
}

int lettersChild(const char* library, const std::string& folder, int delayMs) {
    using Print = char* (*)(char*, char*, char*, char*);
    auto print = reinterpret_cast<Print>(symbol(library, "_cppPrintLetters"));
    auto setList = reinterpret_cast<void* (*)(void*)>(symbol(library, "_setQVLLogList"));
    setList(&hostList);
    static std::string title = "Exit", fileName = "Exit.PDF", data = manyLetters(folder), templates = folder;
    std::thread([=] {
        print(title.data(), fileName.data(), data.data(), templates.data());
        callEnded = true;
    }).detach();
    exitAfter(delayMs);
}

int reportChild(const char* library, const std::string& dataFolder, int delayMs) {
    using Print = char* (*)(char*, char*, char*, char*);
    auto print = reinterpret_cast<Print>(symbol(library, "_dllPrintReport"));
    static std::string type = "PrintLAR", title = "Exit", fileName = "Exit.PDF",
                       data = bigRegister(dataFolder);
    std::thread([=] {
        callRunning = true;
        print(type.data(), title.data(), fileName.data(), data.data());
        callEnded = true;
    }).detach();
    exitAfter(delayMs);
}

struct Counts {
    int runs = 0, signalled = 0, badStatus = 0, sanitizer = 0, hung = 0, during = 0;
};

// One run of the command with the delay appended; its output goes to files of the
// working folder, left there for a look after a failure.
void runOnce(const std::vector<std::string>& command, int delayMs, Counts& counts) {
    std::vector<std::string> args = command;
    args.push_back(std::to_string(delayMs));
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "exit_run.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "exit_run.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) fail("cannot start " + command[0]);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 3000 && !ended; ++i) { // a limit of five minutes, not a measurement
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ++counts.runs;
    const std::string out = readFile("exit_run.out"), err = readFile("exit_run.err");
    std::string verdict;
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ++counts.hung;
        verdict = "did not end";
    } else if (WIFSIGNALED(status)) {
        ++counts.signalled;
        verdict = "signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        ++counts.badStatus;
        verdict = "status " + std::to_string(WEXITSTATUS(status));
    }
    size_t report = std::string::npos;
    for (const char* mark : {"Sanitizer", "runtime error:", "pure virtual"})
        report = std::min(report, err.find(mark));
    if (report != std::string::npos) {
        ++counts.sanitizer;
        verdict += verdict.empty() ? "sanitizer report" : ", sanitizer report";
    }
    if (out.find("exit during the call") != std::string::npos) ++counts.during;
    std::printf("run %d, delay %d ms: %s%s\n", counts.runs, delayMs,
                out.find("during") != std::string::npos ? "exit during the call" : "exit after the call",
                verdict.empty() ? "" : (", " + verdict).c_str());
    if (!verdict.empty())
        std::printf("%s\n", err.substr(report == std::string::npos ? 0 : report, 4000).c_str());
    std::fflush(stdout);
}

int driver(int runs, const std::vector<std::string>& command) {
    Counts c;
    for (int i = 0; i < runs; ++i)
        runOnce(command, runs > 1 ? 50 + 550 * i / (runs - 1) : 50, c);
    std::printf("runs %d: died on a signal %d, other status %d, sanitizer reports %d, did not end %d, "
                "exit during the call %d\n",
                c.runs, c.signalled, c.badStatus, c.sanitizer, c.hung, c.during);
    const bool ok = c.signalled == 0 && c.badStatus == 0 && c.sanitizer == 0 && c.hung == 0 && c.during > 0;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "letters" && argc == 5) return lettersChild(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "report" && argc == 5) return reportChild(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "runs" && argc > 3)
        return driver(std::atoi(argv[2]), std::vector<std::string>(argv + 3, argv + argc));
    std::fprintf(stderr, "usage: qv_exit_host letters LIBRARY LETTERSFOLDER DELAY_MS\n"
                         "       qv_exit_host report LIBRARY DATAFOLDER DELAY_MS\n"
                         "       qv_exit_host runs N COMMAND...\n");
    return 2;
}
