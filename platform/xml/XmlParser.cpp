#include "platform/xml/XmlParser.h"

// The amplification settings are declared only for a DTD-enabled expat, which the
// distribution's library is.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "platform/vcl/Encoding.h"

namespace platform {

namespace {

// Entity expansion is checked once this many bytes were produced (expat's own
// default is 8 MiB); vendor responses declare no entities, so only a bomb gets there.
constexpr unsigned long long kAmplificationThreshold = 1ull << 20;
// expat takes an int length: larger documents go in pieces.
constexpr size_t kChunk = 1u << 20;

bool isXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool equalsAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The encoding named in the XML declaration at the start of the bytes, or "".
std::string declaredEncoding(std::string_view bytes) {
    if (bytes.substr(0, 3) == kUtf8Bom) bytes.remove_prefix(3);
    if (bytes.substr(0, 5) != "<?xml" || bytes.size() < 6 || !isXmlBlank(bytes[5])) return {};
    size_t end = bytes.find("?>");
    if (end == std::string_view::npos) return {};
    std::string_view decl = bytes.substr(5, end - 5);
    size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    size_t i = at + 8;
    while (i < decl.size() && isXmlBlank(decl[i]))
        ++i;
    if (i >= decl.size() || decl[i] != '=') return {};
    ++i;
    while (i < decl.size() && isXmlBlank(decl[i]))
        ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
    size_t close = decl.find(decl[i], i + 1);
    if (close == std::string_view::npos) return {};
    return std::string(decl.substr(i + 1, close - i - 1));
}

bool isWindows1252Name(std::string_view name) {
    return equalsAscii(name, "windows-1252") || equalsAscii(name, "cp1252");
}

int XMLCALL unknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    if (!isWindows1252Name(name)) return XML_STATUS_ERROR;
    for (int b = 0; b < 256; ++b)
        info->map[b] = static_cast<int>(cp1252ToUnicode(static_cast<unsigned char>(b)));
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

std::string normalized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool blank = false;
    for (char c : text) {
        if (isXmlBlank(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// One parse: expat's handlers land here. No exception may cross expat's C frames,
// so a handler's exception stops the parser and is rethrown after it returned.
struct Session {
    Session(XmlParser& o, XML_Parser p) : owner(o), expat(p) {}
    XmlParser& owner;
    XML_Parser expat;
    std::string text;  // the text run read since the last markup (UTF-8)
    std::string cdata; // the CDATA section being read
    bool inCdata = false;
    std::vector<bool> preserve; // xml:space of the open elements
    std::exception_ptr failure;

    bool preserving() const { return !preserve.empty() && preserve.back(); }

    template <class F> void guarded(F&& f) {
        if (failure) return;
        try {
            f();
        } catch (...) {
            failure = std::current_exception();
            XML_StopParser(expat, XML_FALSE);
        }
    }

    void flushText() {
        if (text.empty()) return;
        std::string run = owner.normalizeData && !preserving() ? normalized(text) : std::move(text);
        text.clear();
        if (!run.empty() && owner.onCharData) owner.onCharData(utf8ToCp1252(run));
    }

    static Session& of(void* data) { return *static_cast<Session*>(data); }

    static void XMLCALL start(void* data, const XML_Char* name, const XML_Char** atts) {
        Session& s = of(data);
        s.guarded([&] {
            s.flushText();
            bool keep = s.preserving();
            int specified = XML_GetSpecifiedAttributeCount(s.expat);
            for (int i = 0; atts[i]; i += 2) {
                std::string_view attName = atts[i], value = atts[i + 1];
                if (attName == "xml:space") {
                    if (value == "preserve") keep = true;
                    if (value == "default") keep = false;
                }
                if (s.owner.onAttribute)
                    s.owner.onAttribute(utf8ToCp1252(attName), utf8ToCp1252(value), i < specified);
            }
            s.preserve.push_back(keep);
            if (s.owner.onStartElement) s.owner.onStartElement(utf8ToCp1252(name));
        });
    }

    static void XMLCALL end(void* data, const XML_Char* name) {
        Session& s = of(data);
        s.guarded([&] {
            s.flushText();
            if (!s.preserve.empty()) s.preserve.pop_back();
            if (s.owner.onEndElement) s.owner.onEndElement(utf8ToCp1252(name));
        });
    }

    static void XMLCALL characters(void* data, const XML_Char* chars, int len) {
        Session& s = of(data);
        s.guarded([&] { (s.inCdata ? s.cdata : s.text).append(chars, static_cast<size_t>(len)); });
    }

    static void XMLCALL cdataStart(void* data) {
        Session& s = of(data);
        s.guarded([&] {
            s.flushText();
            s.inCdata = true;
            s.cdata.clear();
        });
    }

    static void XMLCALL cdataEnd(void* data) {
        Session& s = of(data);
        s.guarded([&] {
            s.inCdata = false;
            if (s.owner.onCDATASection) s.owner.onCDATASection(utf8ToCp1252(s.cdata));
            s.cdata.clear();
        });
    }

    // Comments and processing instructions are markup: they end a text run.
    static void XMLCALL comment(void* data, const XML_Char*) {
        Session& s = of(data);
        s.guarded([&] { s.flushText(); });
    }

    static void XMLCALL instruction(void* data, const XML_Char*, const XML_Char*) {
        Session& s = of(data);
        s.guarded([&] { s.flushText(); });
    }

    // Nothing outside the document is ever read.
    static int XMLCALL externalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                      const XML_Char*) {
        return XML_STATUS_ERROR;
    }
};

struct ExpatDeleter {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

} // namespace

bool XmlParser::parseMemory(std::string_view bytes) {
    error_.clear();
    // Texts that reached the library as Windows-1252 keep a declaration that says
    // otherwise (or none): read them as what they are.
    const char* forced = nullptr;
    std::string declared = declaredEncoding(bytes);
    if ((declared.empty() || equalsAscii(declared, "UTF-8")) && !isValidUtf8(bytes)) {
        forced = "windows-1252";
        if (bytes.substr(0, 3) == kUtf8Bom) bytes.remove_prefix(3);
    }

    std::unique_ptr<XML_ParserStruct, ExpatDeleter> parser(XML_ParserCreate(forced));
    if (!parser) throw std::bad_alloc();
    XML_Parser p = parser.get();
    Session session{*this, p};
    XML_SetUserData(p, &session);
    XML_SetUnknownEncodingHandler(p, unknownEncoding, nullptr);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(p, Session::externalEntity);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(p, kAmplificationThreshold);
    XML_SetElementHandler(p, Session::start, Session::end);
    XML_SetCharacterDataHandler(p, Session::characters);
    XML_SetCdataSectionHandler(p, Session::cdataStart, Session::cdataEnd);
    XML_SetCommentHandler(p, Session::comment);
    XML_SetProcessingInstructionHandler(p, Session::instruction);

    bool ok = true;
    size_t pos = 0;
    do {
        size_t n = std::min(kChunk, bytes.size() - pos);
        bool last = pos + n == bytes.size();
        ok = XML_Parse(p, bytes.data() + pos, static_cast<int>(n), last) == XML_STATUS_OK;
        pos += n;
        if (!ok || last) break;
    } while (true);

    if (session.failure) std::rethrow_exception(session.failure);
    if (!ok) {
        // The run the error cut off is not delivered.
        error_ = "line " + std::to_string(XML_GetCurrentLineNumber(p)) + ", column " +
                 std::to_string(XML_GetCurrentColumnNumber(p)) + ": " + XML_ErrorString(XML_GetErrorCode(p));
        return false;
    }
    session.flushText();
    return true;
}

} // namespace platform
