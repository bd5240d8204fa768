/*
 * Keeps settings per user and section in memory and stores them as one encrypted file. The file
 * holds a header line of random filler with two marker characters and a four-digit hex checksum,
 * then one encrypted line per entry, each ended by CRLF. Writers add a type suffix (:S, :I, :B) to
 * the key; readers look only in the current user's root section and fall back to the default on a
 * missing or malformed value. save builds the whole text, writes it to a temporary file forced to
 * disk and renames that over the old file. load checks the size, markers and checksum and decrypts
 * every line before it swaps in the new tree.
 */
#include "service/Xecutil.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/vcl/Format.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/Stream.h"

namespace {

// Owner read and write only, applied when writeDurably creates the file.
constexpr unsigned kStoreFileMode = 0600;
// A settings file is a few kilobytes; anything far larger is not ours.
constexpr int64_t kMaxStoreFile = 16 * 1024 * 1024;

// One engine for the process; every seed and every draw takes randomMutex, so calls from different
// threads do not interleave on it.
std::mutex randomMutex;
std::mt19937_64 randomEngine;
std::atomic<uint64_t> seedCounter{0};

char hexDigit(unsigned v) {
    return "0123456789ABCDEF"[v & 0xF];
}

// Upper-case hex only, matching hexDigit: a lower-case checksum digit gives -1, and load refuses
// the file.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A plain entry line: user ":" section "~" key-with-type "=" value, split at the first
// ":", the first "~" after it and the first "=" after that. False when the line is not
// in that form or its key carries no type.
struct PlainLine {
    std::string_view user, section, key, value;
};
// Example: "u1:S1~Port:I=8=0" gives user "u1", section "S1", key "Port:I" and value "8=0". Only
// the first "=" after the "~" splits, so later ones stay in the value. A user that holds ":" would
// split early, which is why save checks that the parts read back unchanged.
bool splitPlainLine(std::string_view plain, PlainLine& out) {
    const size_t colon = plain.find(':');
    // A missing ":" or "~" carries npos forward, so the single test on equals covers all three
    // separators.
    const size_t tilde = colon == std::string_view::npos ? colon : plain.find('~', colon + 1);
    const size_t equals = tilde == std::string_view::npos ? tilde : plain.find('=', tilde + 1);
    if (equals == std::string_view::npos) return false;
    out.user = plain.substr(0, colon);
    out.section = plain.substr(colon + 1, tilde - colon - 1);
    out.key = plain.substr(tilde + 1, equals - tilde - 1);
    out.value = plain.substr(equals + 1);
    const std::string_view k = out.key;
    // The key must end in ':' and a type letter, with at least one character before them: "P:I"
    // passes, while ":I" and "P:X" fail.
    return k.size() >= 3 && k[k.size() - 2] == ':' &&
           std::string_view("SIB").find(k.back()) != std::string_view::npos;
}

// Writes the whole text to a new file at path, mode 0600, and forces it to the disk:
// the rename that follows must never put an empty or partial file in the old one's place.
bool writeDurably(const std::string& path, const std::string& text) {
    int fd;
    do {
        // O_EXCL with O_NOFOLLOW refuses an existing file or a symbolic link at path, so save
        // removes a leftover temporary file first. The open is retried when a signal interrupts
        // it.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kStoreFileMode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A short write resumes where it stopped. A zero-byte write, or a failure other than
        // EINTR, ends the loop as a failure.
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            ok = false;
    }
    // The data must be on the disk before the rename that follows; a failed fsync or a failed
    // close makes the whole write fail.
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Makes a rename in the folder durable (best effort: not every file system can).
void syncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // Example: "a/b.xec" syncs "a", "/b.xec" syncs "/", and "b.xec" syncs the working folder.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Adds every byte as a signed char into a 16-bit sum that wraps: the bytes 'A' (65) and 0xFF (-1)
// give 64. The CRLF breaks are not part of the lines and do not count. save and load both sum the
// encrypted lines.
uint16_t sumOf(const std::vector<std::string>& lines) {
    uint16_t sum = 0;
    for (const std::string& l : lines)
        for (char c : l)
            sum = static_cast<uint16_t>(sum + static_cast<int16_t>(static_cast<signed char>(c)));
    return sum;
}

} // namespace

void seedRandom() {
    const uint64_t ns = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                  std::chrono::system_clock::now().time_since_epoch())
                                                  .count());
    // The counter keeps two seeds of one clock tick apart.
    const uint64_t mixed = ns ^ (++seedCounter * 0x9E3779B97F4A7C15ULL);
    std::lock_guard<std::mutex> lock(randomMutex);
    randomEngine.seed(mixed);
}

unsigned randomIndex(unsigned n) {
    // Guards the modulo below against zero.
    if (n == 0) return 0;
    std::lock_guard<std::mutex> lock(randomMutex);
    return static_cast<unsigned>(randomEngine() % n);
}

XECUtil::XECUtil(std::string fileName_, std::string currentUser_, bool readOnly_, std::string_view passPhrase)
    : fileName(std::move(fileName_)), currentUser(std::move(currentUser_)), readOnly(readOnly_) {
    cipher.setPassPhrase(passPhrase);
}

// operator[] creates the user and section when they are missing, so select never fails. The
// pointers stay valid until load replaces the tree.
void XECUtil::select(const std::string& user, const std::string& section) {
    currentSections = &users[user];
    currentMap = &(*currentSections)[section];
}

void XECUtil::replace(const std::string& user, const std::string& section, const std::string& typedKey,
                      const std::string& value) {
    select(user, section);
    // set() keeps an existing value, so the old entry goes first.
    currentMap->remove(typedKey);
    currentMap->set(typedKey, value);
}

void XECUtil::writeUserString(const std::string& user, const std::string& section, const std::string& key,
                              const std::string& value) {
    replace(user, section, key + ":S", value);
}
void XECUtil::writeUserInteger(const std::string& user, const std::string& section, const std::string& key,
                               int value) {
    replace(user, section, key + ":I", std::to_string(value));
}
void XECUtil::writeUserBool(const std::string& user, const std::string& section, const std::string& key,
                            bool value) {
    replace(user, section, key + ":B", value ? "1" : "0");
}
void XECUtil::writeString(const std::string& key, const std::string& value) {
    writeUserString(currentUser, kRootSection, key, value);
}
void XECUtil::writeInteger(const std::string& key, int value) {
    writeUserInteger(currentUser, kRootSection, key, value);
}
void XECUtil::writeBool(const std::string& key, bool value) {
    writeUserBool(currentUser, kRootSection, key, value);
}

// Uses find, not operator[], so a read never adds an empty user or section.
const XMap* XECUtil::rootMap() const {
    auto u = users.find(currentUser);
    if (u == users.end()) return nullptr;
    auto s = u->second.find(kRootSection);
    return s == u->second.end() ? nullptr : &s->second;
}

bool XECUtil::hasEntry(const std::string& key, char type) const {
    const XMap* m = rootMap();
    return m != nullptr && m->entries.count(key + ":" + type) != 0;
}

std::string XECUtil::readString(const std::string& key, const std::string& def) const {
    return hasEntry(key, 'S') ? rootMap()->get(key + ":S") : def;
}

int XECUtil::readInteger(const std::string& key, int def) const {
    if (!hasEntry(key, 'I')) return def;
    const auto v = platform::parseInteger(rootMap()->get(key + ":I"));
    // A parse failure, or a value outside 32 bits, gives the default rather than a clipped number.
    return v && *v >= INT32_MIN && *v <= INT32_MAX ? static_cast<int>(*v) : def;
}

bool XECUtil::readBool(const std::string& key, bool def) const {
    if (!hasEntry(key, 'B')) return def;
    const std::string v = rootMap()->get(key + ":B");
    // Only "1" and "0", as writeUserBool stores them, are read as values; any other text gives the
    // default.
    return v == "1" ? true : v == "0" ? false : def;
}

uint16_t XECUtil::checksum() const {
    return sumOf(lines);
}

std::string XECUtil::header() const {
    // Every position starts as kFiller and all but the last two get random letters. The markers
    // and the checksum digits then overwrite their own positions.
    std::string h(kHeaderLength, kFiller);
    for (int i = 0; i < kHeaderLength - 2; ++i)
        h[i] = kAlphabet[randomIndex(64)];
    h[kMarkerPos[0]] = kMarker[0];
    h[kMarkerPos[1]] = kMarker[1];
    for (int i = 0; i < 4; ++i)
        h[kChecksumPos[i]] = hexDigit(checksum_ >> (12 - 4 * i));
    return h;
}

bool XECUtil::save(const std::string& name, bool quiet) {
    lastError.clear();
    if (users.empty()) {
        lastError = "User map is empty";
        return false;
    }
    if (readOnly) {
        lastError = ".XEC file is read-only";
        return false;
    }
    if (!cipher.keyed()) {
        lastError = "No .XEC cipher key";
        return false;
    }
    lines.clear();
    // Counts the bytes as they will be written: the header and each encrypted line, plus two for
    // each CRLF. The size limit is thus checked before any text is built, and the reserve below
    // fits.
    size_t fileBytes = kHeaderLength + 2;
    for (const auto& [user, sections] : users) {
        for (const auto& [section, map] : sections) {
            for (const auto& [key, value] : map.entries) {
                // What load would refuse is not saved: a refused file loses every setting.
                const std::string plain = user + ":" + section + "~" + key + "=" + value;
                PlainLine split;
                // Example: a user "a:b" splits at its own ":" to user "a". The whole save then
                // stops instead of writing a line that load would reject.
                if (!splitPlainLine(plain, split) || split.user != user || split.section != section ||
                    split.key != key) {
                    lines.clear();
                    lastError = "Setting would not read back: " + platform::dataExcerpt(key);
                    return false;
                }
                lines.push_back(cipher.encryptString(plain));
                fileBytes += lines.back().size() + 2;
                if (fileBytes > static_cast<uint64_t>(kMaxStoreFile)) {
                    lines.clear();
                    lastError = ".XEC file too large: more than " + std::to_string(kMaxStoreFile) + " bytes";
                    return false;
                }
            }
            // Unless quiet, pending window messages are handled between sections and users, so a
            // large store does not freeze the window.
            if (!quiet) platform::processMessages();
        }
        if (!quiet) platform::processMessages();
    }
    // The checksum covers the encrypted lines, the same text load sums, and must be set before
    // header() writes it.
    checksum_ = checksum();
    // Reseeding here gives each saved header fresh filler.
    seedRandom();
    std::string text;
    text.reserve(fileBytes);
    text += header() + "\r\n";
    for (const std::string& l : lines) {
        text += l;
        text += "\r\n";
        if (!quiet) platform::processMessages();
    }
    lines.clear();
    // The old file stays until the new one is complete and on the disk.
    const std::string tmp = name + ".tmp";
    // Needed because writeDurably opens with O_EXCL and would fail on a leftover file.
    platform::removeFile(tmp); // one that a stopped save left behind
    if (!writeDurably(tmp, text)) {
        // Whether the temporary file exists tells a failed open apart from a failed write, fsync
        // or close.
        const bool created = platform::fileExists(tmp);
        platform::removeFile(tmp);
        lastError = created ? "Cannot write .XEC file" : "Cannot create .XEC file";
        return false;
    }
    // rename replaces the old file in one step, so the file at name is always either the old one
    // or the new one, whole.
    if (std::rename(tmp.c_str(), name.c_str()) != 0) {
        platform::removeFile(tmp);
        lastError = "Cannot write .XEC file";
        return false;
    }
    // Without this, a crash could lose the rename itself even though the data was synced.
    syncFolderOf(name);
    return true;
}

bool XECUtil::removeStaleTemp() const {
    return platform::removeFile(fileName + ".tmp");
}

bool XECUtil::load(const std::string& name) {
    lastError.clear();
    platform::MemoryStream in;
    struct stat st {};
    // stat comes first, so a missing path, a folder or a device is refused before any read.
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        lastError = ".XEC does not exist: " + name;
        return false;
    }
    // Applies the same size limit that save keeps, checked before the file is read into memory.
    if (st.st_size > kMaxStoreFile || !in.loadFromFile(name)) {
        lastError = "Invalid .XEC file handle: " + name;
        return false;
    }
    const std::string text(in.bytes().begin(), in.bytes().end());
    std::vector<std::string> fileLines;
    size_t pos = 0;
    // A final CRLF ends the loop without adding an empty last line. An empty line inside the file
    // stays and must decrypt like any other.
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        fileLines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    if (fileLines.empty() || fileLines[0].size() != kHeaderLength ||
        fileLines[0][kMarkerPos[0]] != kMarker[0] || fileLines[0][kMarkerPos[1]] != kMarker[1]) {
        lastError = "Invalid .XEC ID markers: " + name;
        return false;
    }
    const std::string& h = fileLines[0];
    unsigned stored = 0;
    for (int p : kChecksumPos) {
        const int v = hexValue(h[p]);
        if (v < 0) {
            lastError = "Invalid .XEC checksum: " + name;
            return false;
        }
        // Reads the four digits most significant first, mirroring header().
        stored = stored << 4 | static_cast<unsigned>(v);
    }
    const std::vector<std::string> body(fileLines.begin() + 1, fileLines.end());
    if (sumOf(body) != stored) {
        lastError = "Invalid .XEC checksum: " + name;
        return false;
    }
    // Lines go into a fresh tree, and any failure returns with users untouched, so a bad file
    // never half-replaces the settings.
    std::map<std::string, Sections> tree;
    for (size_t i = 0; i < body.size(); ++i) {
        const auto plain = cipher.decryptString(body[i]);
        PlainLine split;
        if (!plain || !splitPlainLine(*plain, split)) {
            lastError = "Invalid .XEC line: " + std::to_string(i + 2);
            return false;
        }
        const std::string key(split.key);
        XMap& m = tree[std::string(split.user)][std::string(split.section)];
        // A key repeated in the file keeps the value of its last line.
        m.remove(key);
        m.set(key, std::string(split.value));
    }
    users = std::move(tree);
    // These pointed into the tree just replaced, so a later write must call select again.
    currentSections = nullptr;
    currentMap = nullptr;
    checksum_ = static_cast<uint16_t>(stored);
    return true;
}
