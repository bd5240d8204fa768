/*
 * Delivers report files for the service. LpPrintSink::print builds an argument vector for the lp
 * program and runs it through runProgram, which spawns, polls, and kills on timeout. Preview and
 * view only write log lines. printOrLog wraps any sink so a failed or throwing print becomes one
 * logged error and a false result.
 */
#include "service/PrintSink.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

#include "platform/vcl/Paths.h"
#include "service/Xappobj.h"

extern char** environ;

namespace {

// Runs argv[0] found on PATH with standard input and output on /dev/null and waits for
// it, at most timeoutMs. Empty when it exited with status 0, else why not.
std::string runProgram(std::vector<std::string> args, int timeoutMs) {
    // The pointers refer into args, which is owned by this call and outlives the child's start.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard error is not redirected, so the child inherits the service's.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns its error number instead of setting errno, hence strerror(rc).
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return args[0] + " not started: " + std::strerror(rc);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        // WNOHANG polling every 20 ms lets the deadline be checked without blocking.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        // EINTR only means a signal interrupted the call, so the poll continues.
        if (r < 0 && errno != EINTR) return args[0] + " lost: " + std::strerror(errno);
        if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            // 60000 ms reads "stopped after 60 seconds".
            return args[0] + " stopped after " + std::to_string(timeoutMs / 1000) + " seconds";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Only a normal exit with status 0 counts as success; a nonzero status or a signal produces a
    // reason.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    if (WIFEXITED(status)) return args[0] + " exited with status " + std::to_string(WEXITSTATUS(status));
    return args[0] + " ended by signal " + std::to_string(WTERMSIG(status));
}

} // namespace

LpPrintSink::LpPrintSink(XAppObj* app_, bool printerConfigured_, std::string program_)
    : app(app_), printerConfigured(printerConfigured_), program(std::move(program_)) {}

bool LpPrintSink::print(const std::string& printer, const std::string& path, std::string& why) {
    if (!printerConfigured) {
        why = "printing not available";
        return false;
    }
    // The path is absolute (the output folder is), so it never reads as an option.
    std::vector<std::string> args{program};
    // Without a printer, no -d is passed and lp picks the default. With one, the argv is {"lp",
    // "-d", printer, path}.
    if (!printer.empty()) {
        args.push_back("-d");
        args.push_back(printer);
    }
    args.push_back(path);
    const std::string failure = runProgram(std::move(args), kSubmitTimeoutMs);
    if (failure.empty()) return true;
    // The prefix matches the one printOrLog puts on exceptions.
    why = "Print failed: " + failure;
    return false;
}

bool LpPrintSink::preview(const std::string& path, std::string& why) {
    if (!platform::fileExists(path)) {
        why = "file not found";
        return false;
    }
    // Only the file's existence is checked; the preview is a log line.
    if (app != nullptr) app->logMsg("Report Preview: " + path);
    return true;
}

void LpPrintSink::view(const std::string& path) {
    if (app != nullptr) app->logMsg("Report Viewer: " + path);
}

// Every failure path ends in the single logError below, whether there is no sink, print returns
// false, or a std::exception is thrown.
bool printOrLog(PrintSink* sink, XAppObj* app, const std::string& printer, const std::string& path) {
    std::string why;
    try {
        if (sink == nullptr)
            why = "printing not available";
        else if (sink->print(printer, path, why))
            return true;
    } catch (const std::exception& e) {
        // The exception text replaces whatever why the sink had set.
        why = std::string("Print failed: ") + e.what();
    }
    if (app != nullptr) app->logError(why);
    return false;
}
