/*
 * Builds an incremental update that is appended to a finished PDF so that it gets a document
 * information dictionary. parseTrailer reads the existing trailer from the file's tail. build then
 * writes the Info object, a one-entry cross-reference section for it, and a new trailer whose
 * /Prev points back to the old cross-reference table. textString turns Windows-1252 metadata into
 * PDF string literals. It uses single bytes where PDFDocEncoding agrees with Unicode and UTF-16BE
 * otherwise.
 */
#include "platform/render/PdfInfoUpdate.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/vcl/Encoding.h"

namespace platform {

namespace {

// Characters whose PDFDocEncoding code is their Unicode code point.
bool sameInPdfDoc(char32_t cp) {
    return (cp >= 0x20 && cp <= 0x7E) || cp == 0x09 || cp == 0x0A || cp == 0x0D ||
           (cp >= 0xA1 && cp <= 0xFF && cp != 0xAD);
}

void appendEscaped(std::string& out, unsigned char b) {
    if (b == '(' || b == ')' || b == '\\') {
        out += '\\';
        out += char(b);
    } else if (b >= 0x20 && b < 0x7F) {
        out += char(b);
    } else {
        // A backslash, three octal digits and the terminator; byte 0x0A becomes "\012".
        char oct[5];
        std::snprintf(oct, sizeof oct, "\\%03o", b);
        out += oct;
    }
}

struct Trailer {
    uint64_t size = 0, prevXref = 0;
    std::string root, info, id; // "N G" of the references; the /ID array as written
};

void skipBlanks(std::string_view s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t'))
        ++i;
}

// i moves past the digits only on success, so a failed read leaves it after the skipped blanks. A
// minus sign fails because the value is unsigned.
std::optional<uint64_t> number(std::string_view s, size_t& i) {
    skipBlanks(s, i);
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (ec != std::errc()) return std::nullopt;
    i = size_t(end - s.data());
    return v;
}

// "N G R" after a key: returns "N G".
std::optional<std::string> reference(std::string_view s, size_t i) {
    auto num = number(s, i);
    auto gen = number(s, i);
    skipBlanks(s, i);
    if (!num || !gen || i >= s.size() || s[i] != 'R') return std::nullopt;
    return std::to_string(*num) + " " + std::to_string(*gen);
}

Trailer parseTrailer(std::string_view tail) {
    // The last "trailer" and "startxref" are taken, so in a file that has already been updated the
    // newest trailer is read.
    const size_t at = tail.rfind("trailer");
    const size_t sx = tail.rfind("startxref");
    if (at == std::string_view::npos || sx == std::string_view::npos || sx < at)
        throw std::runtime_error("PDF trailer not found");
    const std::string_view dict = tail.substr(at, sx - at);
    Trailer t;
    auto key = [&](std::string_view name) {
        // A key is followed by a delimiter, so "/Info" does not match "/InfoX".
        for (size_t p = dict.find(name); p != std::string_view::npos; p = dict.find(name, p + 1)) {
            size_t after = p + name.size();
            // Bytes that may follow a name in a dictionary. A key at the very end of the text
            // between "trailer" and "startxref" is not matched.
            if (after < dict.size() &&
                std::string_view(" \r\n\t[</").find(dict[after]) != std::string_view::npos)
                return after;
        }
        return std::string_view::npos;
    };
    size_t p = key("/Size");
    std::optional<uint64_t> size = p == std::string_view::npos ? std::nullopt : number(dict, p);
    std::optional<std::string> root, info;
    if (p = key("/Root"); p != std::string_view::npos) root = reference(dict, p);
    if (p = key("/Info"); p != std::string_view::npos) info = reference(dict, p);
    if (p = key("/ID"); p != std::string_view::npos) {
        skipBlanks(dict, p);
        // The /ID array is kept as written and copied unchanged into the new trailer.
        size_t close = dict.find(']', p);
        if (p >= dict.size() || dict[p] != '[' || close == std::string_view::npos)
            throw std::runtime_error("PDF trailer has a damaged /ID");
        t.id = std::string(dict.substr(p, close + 1 - p));
    }
    // Nine is the length of "startxref"; the number after it is the offset of the cross-reference
    // section being superseded.
    size_t x = sx + 9;
    std::optional<uint64_t> prev = number(tail, x);
    if (!size || !root || !prev) throw std::runtime_error("PDF trailer cannot be read");
    t.size = size.value_or(0);
    t.root = root.value_or("");
    // Without an /Info entry the new object takes number /Size, generation 0. For /Size 12 that
    // gives "12 0".
    t.info = info ? *info : std::to_string(t.size) + " 0";
    t.prevXref = prev.value_or(0);
    return t;
}

} // namespace

std::string PdfInfoUpdate::textString(std::string_view cp1252) {
    std::u32string cps;
    cps.reserve(cp1252.size());
    // A single character outside the shared set switches the whole string to UTF-16.
    bool plain = true;
    for (unsigned char c : cp1252) {
        cps += cp1252ToUnicode(c);
        plain = plain && sameInPdfDoc(cps.back());
    }
    std::string out = "(";
    if (plain) {
        for (char32_t cp : cps)
            appendEscaped(out, static_cast<unsigned char>(cp));
    } else {
        // The UTF-16BE byte order mark. For example, the euro sign (U+20AC) then follows as the
        // escaped bytes 0x20 and 0xAC.
        appendEscaped(out, 0xFE);
        appendEscaped(out, 0xFF);
        for (char32_t cp : cps) { // Windows-1252 stays within the Basic Multilingual Plane
            appendEscaped(out, static_cast<unsigned char>(cp >> 8));
            appendEscaped(out, static_cast<unsigned char>(cp & 0xFF));
        }
    }
    out += ')';
    return out;
}

std::string PdfInfoUpdate::build(std::string_view tail, uint64_t pdfSize, const PdfDocumentInfo& info,
                                 const DateTime& created) {
    const Trailer t = parseTrailer(tail);
    std::string out;
    // cairo ends its file with a line end; a file that does not gets one first.
    if (!tail.empty() && tail.back() != '\n' && tail.back() != '\r') out += '\n';
    // Offsets count from the start of the file, so the existing size is added to what has been
    // written so far.
    const uint64_t objectAt = pdfSize + out.size();
    out += t.info + " obj\n<<";
    const std::pair<const char*, const std::string*> entries[] = {{"/Title", &info.title},
                                                                  {"/Author", &info.author},
                                                                  {"/Creator", &info.creator},
                                                                  {"/Producer", &info.producer}};
    for (auto [key, value] : entries) {
        if (value->empty()) continue;
        out += ' ';
        out += key;
        out += ' ';
        out += textString(*value);
        out += '\n';
    }
    char date[48];
    // year % 10000 keeps the date at four digits, so the text always fits the buffer.
    std::snprintf(date, sizeof date, " /CreationDate (D:%04d%02d%02d%02d%02d%02d)\n>>\nendobj\n",
                  created.year % 10000, created.month, created.day, created.hour, created.minute,
                  created.second);
    out += date;

    const uint64_t xrefAt = pdfSize + out.size();
    const size_t space = t.info.find(' ');
    const std::string objNum = t.info.substr(0, space);
    // The /Size must exceed every object number. For an old /Size of 12, an existing "5 0" keeps
    // 12, while a new "12 0" raises it to 13.
    const uint64_t newSize = std::max<uint64_t>(t.size, std::stoull(objNum) + 1);
    char entry[64];
    // Ten digits, a blank, five digits, " n " and a newline make the 20-byte entry that a
    // cross-reference table requires.
    std::snprintf(entry, sizeof entry, "%010llu %05d n \n", static_cast<unsigned long long>(objectAt),
                  std::stoi(t.info.substr(space + 1)));
    out += "xref\n" + objNum + " 1\n" + entry;
    // The new trailer repeats /Root and points /Info at the object written above.
    out += "trailer\n<< /Size " + std::to_string(newSize) + "\n   /Root " + t.root + " R\n   /Info " +
           t.info + " R\n";
    if (!t.id.empty()) out += "   /ID " + t.id + "\n";
    // /Prev chains a reader back to the old table for every object this update does not replace.
    out +=
        "   /Prev " + std::to_string(t.prevXref) + "\n>>\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
    return out;
}

} // namespace platform
