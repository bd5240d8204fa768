/*
 * Opens a file with the desktop opener: it checks that the file exists and that xdg-open is an
 * executable on PATH, then starts xdg-open with the file as its single argument through
 * posix_spawnp and returns without waiting. Each call records its steps in traceLines, and a
 * failure in resultCode and lastError, whose text comes from errorText(). Started openers go into
 * a shared, mutex-guarded list of pids, and every later call first reaps the ones that have ended.
 */
#include "xlib/Xfiles.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/vcl/Paths.h"

extern char** environ;

namespace {

constexpr const char* kOpener = "xdg-open";
constexpr int kNotFound = 2;       // the file itself is missing
constexpr int kNoAssociation = 31; // nothing on this machine opens files

// Viewers are not waited for; the ones that have ended are reaped on the next call
// so that none stays behind as a zombie.
std::mutex viewersMutex;
// Pids of started openers not yet reaped; read and changed only under viewersMutex.
std::vector<pid_t> viewers;

void reapViewers() {
    std::lock_guard<std::mutex> lock(viewersMutex);
    for (size_t i = 0; i < viewers.size();) {
        // Non-zero means the child has ended and is now reaped, or cannot be waited for (-1);
        // either way it leaves the list. The last pid takes its slot and i stays, so that pid is
        // checked next, and the order is not kept.
        if (::waitpid(viewers[i], nullptr, WNOHANG) != 0) {
            viewers[i] = viewers.back();
            viewers.pop_back();
        } else {
            ++i;
        }
    }
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The <= lets a trailing colon yield a last empty entry, read as the current directory:
    // "/usr/bin:" checks /usr/bin, then ".".
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = platform::joinPath(dir.empty() ? "." : dir, program);
        if (platform::fileExists(candidate) && ::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::string upperExtension(const std::string& fileName) {
    size_t slash = fileName.find_last_of("/\\");
    size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a directory, so "dir.v/report" has no extension; the
    // dot is kept, e.g. "a.pdf" gives ".PDF".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = fileName.substr(dot);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return ext;
}

} // namespace

// Maps each listed code to a fixed text; any other code, the success value 33 included, gets the
// generic text with its number.
std::string XFiles::errorText() const {
    switch (resultCode) {
    case 0:
        return "The system is out of memory or resources";
    case 2:
        return "The specified file was not found";
    case 3:
        return "The specified path was not found";
    case 5:
        return "The operating system denied access to the specified file";
    case 8:
        return "There was not enough memory to complete the operation";
    case 11:
        return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image";
    case 26:
        return "A sharing violation occurred";
    case 27:
        return "The filename association is incomplete or invalid";
    case 28:
        return "The DDE transaction could not be completed because the request timed out";
    case 29:
        return "The DDE transaction failed";
    case 30:
        return "The DDE transaction could not be completed because other DDE transactions were being "
               "processed";
    case 31:
        return "There is no association for the specified file type";
    case 32:
        return "The specified dynamic-link library was not found";
    default:
        return "Unknown LBA code (" + std::to_string(resultCode) + ")";
    }
}

int XFiles::openWithViewer(const std::string& fileName) {
    reapViewers();
    // Every call starts from the success state, so nothing from an earlier call carries over.
    resultCode = 33;
    lastError.clear();
    traceLines.clear();

    trace("theFileNameExt=" + upperExtension(fileName));
    const std::string quoted = "\"" + fileName + "\"";
    trace("feStr=" + quoted);

    // The association: the desktop's opener handles every type it knows.
    std::string program;
    // An empty name counts as missing, which also makes fileName[0] below readable.
    if (fileName.empty() || !platform::fileExists(fileName))
        resultCode = kNotFound;
    else if (!onPath(kOpener))
        resultCode = kNoAssociation;
    else
        program = kOpener;
    // Only the two failures above lower resultCode; with the opener found it stays 33 and no error
    // is recorded.
    if (resultCode <= 32) {
        lastError = "FindExecutable error: Code=" + std::to_string(resultCode) + " Msg: " + errorText();
        trace(lastError);
    }
    trace(program.empty() ? "feResultStr.length == 0" : "feResultStr.length > 0");

    if (program.empty()) {
        // Without an opener there is no other way to open the file here.
        trace("Execute feResultStr.length == 0");
        trace("quotedFileName=" + fileName);
        lastError = "ShellExecute error: Code=" + std::to_string(resultCode) + " Msg: " + errorText() +
                    " QFn: " + fileName;
        trace(lastError);
        return 1;
    }

    trace("Execute feResultStr.length > 0");
    trace("cmdLine=" + program + " " + quoted);
    // A name that begins with "-" must not read as an option of the opener.
    std::string argument = fileName[0] == '-' ? "./" + fileName : fileName;
    std::vector<char*> argv{const_cast<char*>(program.c_str()), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH itself and returns an error number instead of setting errno; the
    // name reaches the opener as one argument, so quotes and spaces need no escaping.
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        lastError = "Execute error: Msg: " + std::string(std::strerror(rc)) + " QFn: " + fileName;
        trace(lastError);
        return 1;
    }
    {
        std::lock_guard<std::mutex> lock(viewersMutex);
        // Recorded so that a later call's reapViewers() collects the opener once it exits.
        viewers.push_back(pid);
    }
    resultCode = 33;
    lastError.clear();
    return 0;
}
