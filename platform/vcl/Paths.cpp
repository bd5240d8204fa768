/*
 * Maps file names given in Windows-1252 with "\" separators onto the POSIX file system. searchFile
 * produces candidates in a fixed order: the exact path, its UTF-8 spelling, then case-insensitive
 * matches in the folder sorted by bytes. It hands each one to a callback that can stop the search.
 * findFile accepts the first candidate that is not a folder, and readFoundFile the first one that
 * readRegularFile does not report as missing. The other helpers read through one bounded
 * descriptor, split text into bounded lines, vet names taken from data and create uniquely
 * numbered files.
 */
#include "platform/vcl/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/vcl/Encoding.h"

namespace platform {

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// Treats a directory entry as UTF-8 only when it has a byte of 0x80 or above and its Windows-1252
// conversion holds no '?'; any other entry is compared as it stands.
bool isValidUtf8NonAscii(std::string_view s) {
    bool nonAscii = false;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) nonAscii = true;
    return nonAscii && utf8ToCp1252(s).find('?') == std::string::npos;
}

// stat follows symbolic links, and anything it reaches that is not a folder counts here, a device
// or FIFO included; readRegularFile narrows this further.
bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace

std::string toPosixSeparators(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// Example: folder "dir//" and name "/x" give "dir/x"; folder "/" keeps its one slash because the
// loop stops at size 1, so "/" and "x" give "/x".
std::string joinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    while (out.size() > 1 && isSeparator(out.back()))
        out.pop_back();
    while (!name.empty() && isSeparator(name.front()))
        name.remove_prefix(1);
    if (!isSeparator(out.back())) out += '/';
    return out + std::string(name);
}

std::string dllFolder() {
    if (::mkdir("./dll", 0755) != 0 && errno != EEXIST) {
        // Ignored: the caller's open of a file in it reports the failure.
    }
    return "./dll/";
}

bool isAbsolutePath(std::string_view path) {
    return !path.empty() && isSeparator(path.front());
}

namespace {

// Tries the candidates of a name in findFile's order until `accept` takes one.
// `accept` returns true to stop the search.
template <class Accept> void searchFile(std::string_view folder, std::string_view name, Accept accept) {
    // An empty name, or one holding a NUL byte that would cut the path short at the system call,
    // yields no candidate at all.
    if (name.empty() || name.find('\0') != std::string_view::npos) return;
    std::string path = toPosixSeparators(joinPath(folder, name));
    if (accept(path)) return;
    // Names arrive in Windows-1252; files on disk are usually named in UTF-8.
    std::string utf8Path = cp1252ToUtf8(path);
    if (utf8Path != path && accept(utf8Path)) return;

    // Example: "a/b/File.TXT" splits into dir "a/b" and base "File.TXT", and "/x" gives dir "/". A
    // name with no slash is searched in ".", and its matches are passed on without a folder
    // prefix.
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path ending in "/" has an empty base and nothing to match.
    if (base.empty()) return;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> matches;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        std::string asCp1252 = isValidUtf8NonAscii(entry) ? utf8ToCp1252(entry) : entry;
        // Each entry is compared both as raw bytes and, when it reads as UTF-8, as its
        // Windows-1252 spelling, so a UTF-8 "Müller.txt" on disk matches the Windows-1252 name.
        if (equalsIgnoreCaseCp1252(entry, base) || equalsIgnoreCaseCp1252(asCp1252, base))
            matches.push_back(entry);
    }
    ::closedir(d);
    std::sort(matches.begin(), matches.end()); // the same pick every time when several match
    for (const std::string& m : matches)
        if (accept(slash == std::string::npos ? m : path.substr(0, slash + 1) + m)) return;
}

} // namespace

std::optional<std::string> findFile(std::string_view folder, std::string_view name) {
    std::optional<std::string> found;
    searchFile(folder, name, [&](const std::string& candidate) {
        if (!isFile(candidate)) return false;
        found = candidate;
        return true;
    });
    return found;
}

ReadFile readRegularFile(const std::string& path, size_t maxBytes) {
    ReadFile r;
    r.path = path;
    int fd;
    do {
        // Non-blocking: opening a FIFO must not wait for a writer (it is refused below).
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    // Any open failure other than EACCES or EPERM (ENOENT, ELOOP, ENOTDIR and so on) leaves the
    // status NotFound.
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM) r.status = FileRead::CannotOpen;
        return r;
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.status = FileRead::CannotOpen;
        return r;
    }
    // The size is checked first to refuse an oversized file early; the loop checks again because
    // the size can change, or be reported as 0, while reading.
    if (!S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxBytes) return r;
    std::string content(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    // One byte past the bound tells a file that grew (or reports no size) from one that fits.
    for (;;) {
        // Example with maxBytes 10 and a 10-byte file: the buffer fills at 10 and grows to min(11,
        // 4096) = 11. The next read returns 0 and 10 bytes are kept. Had the file grown to 11
        // bytes, got would reach 11 and the file would count as not found. A file reporting size 0
        // starts with 4096 bytes.
        if (got == content.size()) {
            if (content.size() > maxBytes) return r;
            content.resize(std::min(maxBytes + 1, std::max<size_t>(content.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = FileRead::CannotOpen;
            return r;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) return r;
    content.resize(got);
    r.content = std::move(content);
    r.status = FileRead::Ok;
    return r;
}

ReadFile readFoundFile(std::string_view folder, std::string_view name, size_t maxBytes) {
    ReadFile result;
    // Set first, so a search that finds nothing still reports the name that was asked for.
    result.path = toPosixSeparators(joinPath(folder, name));
    searchFile(folder, name, [&](const std::string& candidate) {
        ReadFile r = readRegularFile(candidate, maxBytes);
        // Only NotFound moves on to the next candidate; a CannotOpen candidate ends the search and
        // is returned.
        if (r.status == FileRead::NotFound) return false;
        result = std::move(r);
        return true;
    });
    return result;
}

std::optional<std::vector<std::string_view>> splitLines(std::string_view text, size_t maxLine,
                                                        std::string_view* unended) {
    // The views point into text, which must outlive them. Example: "ab\ncd" gives the line "ab"
    // and the unended piece "cd", "ab\n" gives "ab" and an empty piece, and an empty text gives no
    // lines.
    std::vector<std::string_view> lines;
    size_t p = 0;
    while (p < text.size()) {
        const size_t nl = text.find('\n', p);
        const size_t end = nl == std::string_view::npos ? text.size() : nl;
        // The bound also applies to the unended piece, before it is handed out.
        if (end - p > maxLine) return std::nullopt;
        if (nl == std::string_view::npos) {
            if (unended) *unended = text.substr(p);
            return lines;
        }
        lines.push_back(text.substr(p, end - p));
        p = nl + 1;
    }
    if (unended) *unended = {};
    return lines;
}

bool isSafeDataName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    // Rejects ".." anywhere, so a name such as "a..b" is refused as well.
    return name.find("..") == std::string_view::npos;
}

// Example: "a/../b" yields the components "a", "..", "b" and is true, while "a/..b" and "..." are
// false. A leading or doubled slash only gives an empty component.
bool hasParentPart(std::string_view path) {
    size_t p = 0;
    for (;;) {
        const size_t slash = path.find('/', p);
        if (path.substr(p, slash == std::string_view::npos ? std::string_view::npos : slash - p) == "..")
            return true;
        if (slash == std::string_view::npos) return false;
        p = slash + 1;
    }
}

bool fileExists(const std::string& path) {
    return isFile(path);
}

// A file that was already missing counts as removed; any other unlink error, such as missing
// permission, gives false.
bool removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

std::optional<std::string> createNumberedFile(std::string_view folder, std::string_view prefix,
                                              std::string_view suffix, unsigned permissions,
                                              std::string* why) {
    auto fail = [&](std::string text) -> std::optional<std::string> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    if (folder.empty()) return fail("no folder");
    // The generator is shared by every caller, so it is seeded once and drawn from under this
    // mutex.
    static std::mutex seedMutex;
    unsigned start;
    {
        std::lock_guard<std::mutex> lock(seedMutex);
        static std::mt19937 random{std::random_device{}()};
        start = static_cast<unsigned>(random() % kNumberedFileNames);
    }
    for (unsigned tries = 0; tries < kNumberedFileNames; ++tries) {
        char digits[8];
        // Example: a start of 65534 tries "FFFE" first, then wraps to "0000", "0001" and so on;
        // every number stays below 65535, so "%04X" always gives four digits.
        std::snprintf(digits, sizeof digits, "%04X", (start + tries) % kNumberedFileNames);
        const std::string path = joinPath(folder, std::string(prefix) + digits + std::string(suffix));
        int fd;
        do {
            // O_EXCL makes a taken name fail with EEXIST, so the loop moves on to the next number,
            // and O_NOFOLLOW refuses a symbolic link at the name. The permissions pass through the
            // process umask.
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(permissions));
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Any error other than a taken name, such as a missing folder or no permission, ends the
        // search at once with the system's message.
        if (errno != EEXIST) return fail(std::strerror(errno));
    }
    return fail("all " + std::to_string(kNumberedFileNames) + " names are taken");
}

} // namespace platform
