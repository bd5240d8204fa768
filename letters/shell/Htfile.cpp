/*
 * Writes an XMap's entries as a text file of "key = value" lines through a POSIX descriptor,
 * gathering the lines in a buffer that is flushed in large writes. saveSDO parses a letter's data
 * into such a map and dumps it in the base folder for diagnosis, answering 0 on success and 1
 * otherwise.
 */
#include "letters/shell/Htfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "letters/shell/Qvlconst.h"
#include "letters/shell/Qvletterslib.h"
#include "platform/vcl/Paths.h"

namespace {

// Lines gather in the buffer until adding the next one would pass this many bytes.
constexpr size_t kFlushAt = 125000;

// write may take fewer bytes than asked, so the loop goes on from where the last call stopped; an
// error ends it with false.
bool writeAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0) return false;
        data += w;
        n -= size_t(w);
    }
    return true;
}

} // namespace

HTFile::HTFile()
    : map_(std::make_unique<XMap>()), listA_(std::make_unique<XVector>()),
      listB_(std::make_unique<XVector>()) {}

HTFile::~HTFile() = default;

bool HTFile::save(const std::string& fileName, bool compact, bool valueFirst) {
    // The old file is removed first because open applies mode 0600 only to a file it creates.
    platform::removeFile(fileName);
    int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Lines gather in one buffer flushed at 125,000 bytes; a longer line goes straight out.
    std::vector<char> buf;
    // A failure while lines are built still leaves what was gathered in the file, and the file closed.
    struct Closer {
        int fd;
        std::vector<char>& buf;
        // Runs on every way out of save, an exception included, so gathered lines reach the file
        // before it is closed.
        ~Closer() {
            writeAll(fd, buf.data(), buf.size());
            ::close(fd);
        }
    } closer{fd, buf};
    buf.reserve(kFlushAt + 10);
    const char* sep = compact ? "=" : " = ";
    std::string line;
    for (const auto& [key, value] : map_->entries) {
        line.clear();
        line += valueFirst ? value : key;
        line += sep;
        line += valueFirst ? key : value;
        line += "\r\n";
        // The buffer is flushed before a line that would push it past the threshold.
        if (buf.size() + line.size() > kFlushAt) {
            writeAll(fd, buf.data(), buf.size());
            buf.clear();
        }
        // A line of 125,000 bytes or more skips the buffer: whatever is gathered goes out first,
        // then the line itself, so the order is kept.
        if (line.size() < kFlushAt) {
            buf.insert(buf.end(), line.begin(), line.end());
        } else {
            writeAll(fd, buf.data(), buf.size());
            buf.clear();
            writeAll(fd, line.data(), line.size());
        }
    }
    return true;
}

namespace qv::letters {

int saveSDO(const char* data) {
    LettersLib& lib = lettersLib();
    logMsg("Saving SDO to file...", lib.testing);
    // Without data nothing is written and the call reports failure.
    if (!data) {
        logMsg("(theSDOPtr is NULL)", lib.testing);
        return 1;
    }
    std::string path = lib.baseFolder + kSDODumpFile;
    platform::removeFile(path);
    HTFile file;
    file.entries().fromString(data);
    // Compact lines, with the key before the value.
    if (file.save(path, true, false)) {
        logMsg("SDO .QVD data file saved successfully", lib.testing);
        return 0;
    }
    logMsg("SDO data file NOT saved:", lib.testing);
    logMsg(path, lib.testing);
    return 1;
}

} // namespace qv::letters
