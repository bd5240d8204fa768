#include "platform/vcl/IniFile.h"

#include <cstdint>
#include <cstring>
#include <ini.h>
#include <mutex>

#include "platform/vcl/Stream.h"

namespace platform {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::string keyOf(std::string_view section, std::string_view key) {
    return lower(section) + '\n' + lower(key);
}

// Settings files keep the profile-file reading of the system: a ";" after a value is
// part of the value, and an indented line is a line of its own, not a continuation.
void configureParser() {
    static std::once_flag once;
    std::call_once(once, [] {
        ini_allow_inline_comments = false;
        ini_allow_multiline = false;
    });
}

struct Reader {
    const std::vector<uint8_t>* data;
    size_t pos;
};

// fgets-style: one line at a time; a line longer than the buffer is cut and its rest
// skipped, so that the rest is never read as a line of its own.
char* readLine(char* str, int num, void* stream) {
    auto* r = static_cast<Reader*>(stream);
    const auto& d = *r->data;
    if (r->pos >= d.size() || num < 2) return nullptr;
    size_t room = static_cast<size_t>(num) - 2; // leaves space for "\n" and the terminator
    size_t n = 0;
    while (r->pos < d.size() && d[r->pos] != '\n') {
        if (n < room && d[r->pos] != '\0') str[n++] = static_cast<char>(d[r->pos]);
        ++r->pos;
    }
    if (r->pos < d.size()) ++r->pos;
    str[n++] = '\n';
    str[n] = '\0';
    return str;
}

int onValue(void* user, const char* section, const char* name, const char* value) {
    auto* values = static_cast<std::map<std::string, std::string>*>(user);
    std::string v = value ? value : "";
    // A value in matching quotes is read without them.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    values->emplace(keyOf(section, name), std::move(v)); // the first of repeated keys wins
    return 1;
}

bool parseDigits(std::string_view s, unsigned base, uint64_t& out) {
    if (s.empty()) return false;
    uint64_t v = 0;
    for (char c : s) {
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (base == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
            d = static_cast<unsigned>((c | 0x20) - 'a' + 10);
        else
            return false;
        if (d >= base) return false;
        v = v * base + d;
        if (v > 0xFFFFFFFFull) return false;
    }
    out = v;
    return true;
}

} // namespace

IniFile::IniFile(const std::string& path) : path_(path) {
    MemoryStream file;
    if (!file.loadFromFile(path)) return;
    configureParser();
    Reader reader{&file.bytes(), 0};
    int rc = ini_parse_stream(readLine, &reader, onValue, &values_);
    loaded_ = rc >= 0; // a malformed line is skipped, the rest still counts
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& def) const {
    auto it = values_.find(keyOf(section, key));
    return it == values_.end() ? def : it->second;
}

long IniFile::readInteger(const std::string& section, const std::string& key, long def) const {
    auto it = values_.find(keyOf(section, key));
    if (it == values_.end()) return def;
    std::string_view s = it->second;
    bool neg = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    unsigned base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] | 0x20) == 'x') {
        base = 16;
        s.remove_prefix(2);
    } else if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    uint64_t v = 0;
    if (!parseDigits(s, base, v)) return def;
    // Settings are 32-bit integers: what does not fit gives the default.
    if (neg ? v > 0x80000000ull : v > 0x7FFFFFFFull) return def;
    return neg ? -static_cast<long>(v) : static_cast<long>(v);
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

} // namespace platform
