#pragma once
// What the libraries' logs must look like whatever text a caller sends: a mini log is
// whole entries (each line empty or starting with its "mm/dd/yyyy hh:nn:ss " stamp,
// ended by CR LF) and standard output whole trace lines (ended by LF), neither holding
// another control byte. Each check returns its first fault, empty when there is none;
// hostileTexts are the texts the tests send through the entries.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace qvtest {

// NUL as a JVM gives it in a Java text's characters (modified UTF-8).
inline const std::string kJavaNul = "\xC0\x80";

// Texts with control bytes a caller may send; through JNI a NUL comes too.
inline std::vector<std::string> hostileTexts(bool jni) {
    std::vector<std::string> texts = {"\n", "\r", "\t", "\x1B", "\x7F", "\x01", "\r\n"};
    if (jni) texts.push_back(kJavaNul);
    return texts;
}

inline std::string controlByteFault(std::string_view line, size_t lineNumber) {
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 32 || c == 127)
            return "line " + std::to_string(lineNumber) + " holds byte " + std::to_string(c) + " at " +
                   std::to_string(i) + ": " + std::string(line.substr(0, 200)) +
                   (line.size() > 200 ? "..." : "");
    }
    return "";
}

inline bool startsWithStamp(std::string_view line) {
    static constexpr std::string_view kPattern = "00/00/0000 00:00:00 ";
    if (line.size() < kPattern.size()) return false;
    for (size_t i = 0; i < kPattern.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
        if (kPattern[i] == '0' ? !digit : line[i] != kPattern[i]) return false;
    }
    return true;
}

inline std::string miniLogFault(std::string_view log) {
    size_t number = 1;
    while (!log.empty()) {
        const size_t end = log.find("\r\n");
        if (end == std::string_view::npos) return "the log does not end with CR LF";
        const std::string_view line = log.substr(0, end);
        if (!line.empty() && !startsWithStamp(line))
            return "line " + std::to_string(number) + " has no stamp: " + std::string(line);
        if (std::string fault = controlByteFault(line, number); !fault.empty()) return fault;
        log.remove_prefix(end + 2);
        ++number;
    }
    return "";
}

inline std::string traceFault(std::string_view out) {
    size_t number = 1;
    while (!out.empty()) {
        const size_t end = out.find('\n');
        if (end == std::string_view::npos) return "the output does not end with a line end";
        if (std::string fault = controlByteFault(out.substr(0, end), number); !fault.empty()) return fault;
        out.remove_prefix(end + 1);
        ++number;
    }
    return "";
}

} // namespace qvtest
