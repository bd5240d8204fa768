/*
 * Implements XLogFile. open() builds the path from directory and fileName, records the file's
 * current size, and either appends to the existing file or creates a new one. write() first checks
 * whether a roll is due: the size passed maxSize in mode 0, or this is the first write since
 * open() in mode 1. If so it shifts the older copies through roll(), starts an empty file, then
 * appends one stamped line. The size, newFilePending and lastTime fields carry this state between
 * calls. copyFile() serves roll() when it archives the oldest copy.
 */
#include "service/Xlogfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/vcl/Format.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Paths.h"

namespace {

// The log carries detail lines with data excerpts: owner only.
constexpr unsigned kLogFileMode = 0600;
// Only the owner may list or enter the Archive folder that roll() creates.
constexpr mode_t kLogFolderMode = 0700;
// copyFile() moves data in pieces of this many bytes, and turns the message loop between pieces.
constexpr size_t kCopyPiece = 64000;

bool isFolder(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Uses lstat, so a symbolic link counts as present even when its target is gone.
bool exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// Milliseconds since 1 January 1970 of a calendar time (days from the civil date).
long long epochMillis(const platform::DateTime& t) {
    // Counts days from a civil date with the year starting in March, so the leap day falls at the
    // end. For 1 March 2000: y=2000, era=5, yoe=0, mp=0, doy=0, doe=0, and days = 730485-719468 =
    // 11017. For 1 January 1970, y is 1969 and days comes out as 0.
    const long long y = t.year - (t.month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long mp = (t.month + 9) % 12;
    const long long doy = (153 * mp + 2) / 5 + t.day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = era * 146097 + doe - 719468;
    return ((days * 24 + t.hour) * 60 + t.minute) * 60000LL + t.second * 1000LL + t.millisecond;
}

// "nn:ss.zzz" of a span: minutes within the hour, seconds, milliseconds.
std::string spanText(long long ms) {
    // A negative span, as when the clock is set back, shows as zero. For 3725500 ms: minutes = 62
    // % 60 = 2, seconds = 5, millis = 500, giving "02:05.500".
    if (ms < 0) ms = 0;
    const int minutes = static_cast<int>(ms / 60000 % 60);
    const int seconds = static_cast<int>(ms / 1000 % 60);
    const int millis = static_cast<int>(ms % 1000);
    platform::DateTime t;
    t.minute = minutes;
    t.second = seconds;
    t.millisecond = millis;
    return platform::formatDateTime("nn:ss.zzz", t);
}

} // namespace

XLogFile::XLogFile(std::string fileName_, uint8_t rollMode_, bool elapsedMode_)
    : fileName(std::move(fileName_)), rollMode(rollMode_), elapsedMode(elapsedMode_) {}

XLogFile::~XLogFile() {
    close();
}

// Drops the last four characters, so "X.LOG" gives "X". A path shorter than four characters gives
// the empty text.
std::string XLogFile::stem() const {
    return path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string();
}

bool XLogFile::open() {
    // Refuses while already open or while disabled. In both cases it returns false, just as for a
    // newly created file.
    if (opened || !enabled) return false;
    path = platform::joinPath(directory, fileName);
    // Set on every open, so that rollMode 1 rolls at the first write after each open.
    newFilePending = true;
    struct stat st {};
    const bool found = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // A file larger than 4 GiB is counted as 0xFFFFFFFF, which keeps the 32-bit size from
    // wrapping.
    size = found ? static_cast<uint32_t>(st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFLL : st.st_size) : 0;
    bool appended = false;
    try {
        if (found) {
            stream = std::make_unique<platform::FileStream>(path, platform::FileStream::Mode::ReadWrite,
                                                            kLogFileMode);
            stream->seek(stream->size());
            // Only an appended file gets the separating line end. These bytes are not added to
            // size.
            if (leadingNewLine) writeRaw("\r\n");
            appended = true;
        } else {
            stream = std::make_unique<platform::FileStream>(path, platform::FileStream::Mode::Create,
                                                            kLogFileMode);
        }
        opened = true;
    } catch (const std::exception&) {
        stream.reset();
        opened = false;
        appended = false;
    }
    line.clear();
    // The first elapsed stamp after an open measures from this moment.
    lastTime = platform::now();
    return opened && appended;
}

void XLogFile::close() {
    stream.reset();
    opened = false;
}

void XLogFile::writeRaw(const std::string& bytes) {
    // Bytes are dropped without notice when there is no stream or the write throws.
    if (!stream) return; // lost, as after a failed re-creation
    try {
        stream->write(bytes);
    } catch (const std::exception&) {
    }
}

void XLogFile::restart() {
    stream.reset();
    // Removes the current file. When numFiles is below 2 nothing renamed it first, so its earlier
    // lines are gone.
    platform::removeFile(path);
    try {
        stream =
            std::make_unique<platform::FileStream>(path, platform::FileStream::Mode::Create, kLogFileMode);
    } catch (const std::exception&) {
        // With no stream, opened stays true and writes are lost until the next roll or reopen.
        stream.reset();
    }
    size = 0;
}

void XLogFile::write(const std::string& text, bool raw) {
    if (!opened || !enabled) return;
    // In mode 0 the check runs before the line is written. With maxSize 1000 and size 1001, the
    // next line goes to a new file, so a file can pass the limit by one line.
    if ((rollMode == 0 && size > maxSize) || (rollMode == 1 && newFilePending)) {
        newFilePending = false;
        // Closed first, so that no further bytes reach the file that roll() renames to .LG2.
        stream.reset();
        if (numFiles >= 2) roll();
        restart();
    }
    if (raw) {
        line = text;
    } else if (elapsedMode) {
        const platform::DateTime t = platform::now();
        // In elapsed mode a line reads span-since-last-line, then current
        // minute:second.millisecond, then the text.
        line = spanText(epochMillis(t) - epochMillis(lastTime)) + " " +
               platform::formatDateTime("nn:ss.zzz", t) + " " + text;
        lastTime = t;
    } else {
        line = platform::formatDateTime("mm/dd/yyyy hh:nn:ss", platform::now()) + " " + text;
    }
    // Counted without the line end; wraps rather than overflows on a huge file.
    size += static_cast<uint32_t>(line.size());
    writeRaw(line + "\r\n");
    line.clear();
}

void XLogFile::roll() {
    if (!opened || !enabled) return;
    const std::string base = stem();
    // Works from the oldest number down so that each rename finds its target already removed. With
    // numFiles 3: X.LG3 is dropped (after an archive copy when archiveRolled), X.LG2 becomes
    // X.LG3, then X.LOG becomes X.LG2. With numFiles below 2 the loop does not run.
    for (uint32_t n = numFiles; n >= 2; --n) {
        const std::string newer = base + ".LG" + std::to_string(n);
        if (n == numFiles && archiveRolled) {
            const std::string archive = platform::joinPath(directory, kArchiveFolder);
            (void)::mkdir(archive.c_str(), kLogFolderMode);
            if (exists(newer)) {
                // Two rolls within one second must not overwrite the first copy.
                const std::string stamp = "Log" + platform::formatDateTime("yyyymmddhhnnss", platform::now());
                std::string target = platform::joinPath(archive, stamp + ".LOG");
                // Suffixes -1 to -999 are tried in turn; the last one tried is used even if it
                // exists.
                for (int k = 1; exists(target) && k < 1000; ++k)
                    target = platform::joinPath(archive, stamp + "-" + std::to_string(k) + ".LOG");
                copyFile(newer, target);
            }
        }
        platform::removeFile(newer);
        // The current file is taken as base plus ".LOG", which matches path only when fileName
        // ends in ".LOG".
        const std::string older = n == 2 ? base + ".LOG" : base + ".LG" + std::to_string(n - 1);
        if (exists(older)) (void)::rename(older.c_str(), newer.c_str());
    }
}

bool XLogFile::copyFile(const std::string& source, const std::string& dest) {
    if (!exists(source)) return false;
    // When dest is a folder, the copy keeps the source's name inside it. Otherwise any file
    // already at dest is removed first.
    const bool toFolder = isFolder(dest);
    if (!toFolder) platform::removeFile(dest);
    std::unique_ptr<platform::FileStream> in, out;
    try {
        in = std::make_unique<platform::FileStream>(source, platform::FileStream::Mode::Read);
    } catch (const std::exception&) {
        return false;
    }
    struct stat st {};
    (void)::stat(source.c_str(), &st);
    std::string target = dest;
    if (toFolder) {
        const size_t slash = source.find_last_of('/');
        target = platform::joinPath(dest, slash == std::string::npos ? source : source.substr(slash + 1));
    }
    try {
        out =
            std::make_unique<platform::FileStream>(target, platform::FileStream::Mode::Create, kLogFileMode);
    } catch (const std::exception&) {
        return false;
    }
    std::vector<char> piece(kCopyPiece);
    for (;;) {
        const size_t got = in->read(piece.data(), kCopyPiece);
        try {
            out->write(piece.data(), got);
        } catch (const std::exception&) {
            break; // a short copy, as a full disk leaves it
        }
        // A short read is taken as end of file and ends the copy.
        if (got < kCopyPiece) break;
        platform::processMessages();
    }
    in.reset();
    out.reset();
    // Gives the copy the source's access and modification times. copyFile returns true once both
    // files are open, even if a write stopped the copy early.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    (void)::utimensat(AT_FDCWD, target.c_str(), times, 0);
    return true;
}
