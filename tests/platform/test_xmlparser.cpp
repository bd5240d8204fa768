/*
 * Tests the event parser by recording every callback it raises as a short token in one string,
 * then comparing that string with the expected one. A table of documents covers attributes, text
 * runs and their white-space handling, CDATA, encodings and malformed input. Further tests check
 * the error text and its reset between parses, and that a long text run arrives as one event. They
 * also check that an exception from a handler ends the parse and propagates, that deeply nested
 * entities are refused, and that external entities and DTDs are never read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/xml/XmlParser.h"

using platform::XmlParser;

namespace {

// Every event as one token: A(name=value) (A*: defaulted), S(name), E(name), T(text), C(text).
struct Trace {
    std::string events;
    // Tokens are joined with single spaces and no leading blank, so a document that raises nothing
    // leaves the string empty.
    void add(const std::string& token) { events += (events.empty() ? "" : " ") + token; }
    // Each lambda captures this Trace, so the Trace must outlive the parses it records; binding
    // another Trace to the same parser overwrites the handlers, which is how the entity test
    // starts its second trace from empty.
    void bind(XmlParser& parser) {
        // The flag is false for an attribute the parser filled from a DTD default, which prints as
        // A*( instead of A(.
        parser.onAttribute = [this](std::string_view n, std::string_view v, bool specified) {
            add(std::string(specified ? "A(" : "A*(") + std::string(n) + "=" + std::string(v) + ")");
        };
        parser.onStartElement = [this](std::string_view n) { add("S(" + std::string(n) + ")"); };
        parser.onEndElement = [this](std::string_view n) { add("E(" + std::string(n) + ")"); };
        parser.onCharData = [this](std::string_view t) { add("T(" + std::string(t) + ")"); };
        parser.onCDATASection = [this](std::string_view t) { add("C(" + std::string(t) + ")"); };
    }
};

struct EventCase {
    const char* name;
    std::string document;
    bool ok;
    std::string events;
    // Only one case turns normalizing off; the value is copied into the parser's normalizeData
    // before the parse.
    bool normalize = true;
};

// Each case gives the document, whether parseMemory returns true, and the full token string; for a
// failing document the string holds only the events raised before the error.
const EventCase kCases[] = {
    {"attributes come before their start, written ones first",
     "<!DOCTYPE r [<!ATTLIST r d CDATA \"x\">]><r b=\"2\" a=\"1\"/>", true,
     "A(b=2) A(a=1) A*(d=x) S(r) E(r)"},
    {"a run is trimmed and its inner blanks collapse", "<a>  12   Main\t\n St </a>", true,
     "S(a) T(12 Main St) E(a)"},
    {"a run of white space only raises nothing", "<a>\n  <b>x</b>  \r\n</a>", true,
     "S(a) S(b) T(x) E(b) E(a)"},
    {"entities and character references join their run", "<a>A &amp; B &#233;&lt;</a>", true,
     "S(a) T(A & B \xE9<) E(a)"},
    {"a CDATA section is one event, unchanged, and ends the run", "<a>x<![CDATA[  <b> raw &amp; ]]>y</a>",
     true, "S(a) T(x) C(  <b> raw &amp; ) T(y) E(a)"},
    {"an empty CDATA section still raises its event", "<a><![CDATA[]]></a>", true, "S(a) C() E(a)"},
    {"comments and processing instructions end a run", "<a>one<!-- c -->two<?pi x?>three</a>", true,
     "S(a) T(one) T(two) T(three) E(a)"},
    {"text after an end tag is a run of its own", "<a>x<b/>y</a>", true, "S(a) T(x) S(b) E(b) T(y) E(a)"},
    {"xml:space is inherited until a child says default",
     "<a xml:space=\"preserve\"><b>  two  </b> <c xml:space=\"default\">  x   y </c></a>", true,
     "A(xml:space=preserve) S(a) S(b) T(  two  ) E(b) T( ) A(xml:space=default) S(c) T(x y) E(c) E(a)"},
    {"normalizing off delivers runs as they stand", "<a> x <b/> </a>", true,
     "S(a) T( x ) S(b) E(b) T( ) E(a)", false},
    {"line ends inside a run read as one blank", "<a>1\r\n2</a>", true, "S(a) T(1 2) E(a)"},
    {"names keep their prefix", "<ns:Comp x:a=\"1\"/>", true, "A(x:a=1) S(ns:Comp) E(ns:Comp)"},
    // Encodings: everything arrives as Windows-1252.
    {"UTF-8 declared and valid",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><n a=\"\xC3\xA9\">Jos\xC3\xA9 \xE2\x82\xAC</n>", true,
     "A(a=\xE9) S(n) T(Jos\xE9 \x80) E(n)"},
    {"UTF-8 with a byte order mark", "\xEF\xBB\xBF<n>\xC3\xBC</n>", true, "S(n) T(\xFC) E(n)"},
    {"a character Windows-1252 lacks becomes ?", "<n>\xCE\xA9</n>", true, "S(n) T(?) E(n)"},
    {"windows-1252 declared",
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?><n a=\"\xE9\">Jos\xE9 \x80 \x93</n>", true,
     "A(a=\xE9) S(n) T(Jos\xE9 \x80 \x93) E(n)"},
    {"cp1252 is the same encoding", "<?xml version='1.0' encoding='CP1252'?><n>\x9A</n>", true,
     "S(n) T(\x9A) E(n)"},
    {"windows-1252 declared keeps UTF-8 looking bytes",
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?><n>\xC3\xA9</n>", true, "S(n) T(\xC3\xA9) E(n)"},
    {"UTF-8 declared but Windows-1252 bytes",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><n>Jos\xE9 M\xFCller</n>", true,
     "S(n) T(Jos\xE9 M\xFCller) E(n)"},
    {"undeclared Windows-1252 bytes", "<n a=\"\xE9\">\x80</n>", true, "A(a=\xE9) S(n) T(\x80) E(n)"},
    {"ISO-8859-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><n>\xE9</n>", true,
     "S(n) T(\xE9) E(n)"},
    {"another unknown encoding ends the parse", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><n>x</n>",
     false, ""},
    // Errors end the parse quietly; the run they cut off is dropped.
    {"a document cut off", "<a><b>one</b><c>cut", false, "S(a) S(b) T(one) E(b) S(c)"},
    {"a mismatched end tag", "<a>text</b>", false, "S(a)"},
    {"a repeated attribute", "<r><x a=\"1\" a=\"2\">t</x></r>", false, "S(r)"},
    {"an empty text", "", false, ""},
    {"an object string is no XML", "<>TableRecord<>{recordData\x18{}}", false, ""},
};

class XmlEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(XmlEvents, RaisesTheEventsInOrder) {
    const EventCase& c = GetParam();
    XmlParser parser;
    parser.normalizeData = c.normalize;
    Trace trace;
    trace.bind(parser);
    EXPECT_EQ(parser.parseMemory(c.document), c.ok);
    EXPECT_EQ(trace.events, c.events);
    // The error text is empty exactly when the parse succeeds, so every failing case must also
    // give a reason.
    EXPECT_EQ(parser.errorText().empty(), c.ok) << parser.errorText();
}

// Test names may hold only letters, digits and underscores, so every other character of the
// description becomes an underscore; the cast keeps isalnum away from negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, XmlEvents, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

TEST(XmlParser, ErrorTextSaysWhereAndWhy) {
    XmlParser parser;
    EXPECT_FALSE(parser.parseMemory("<a>\n<b></a>"));
    EXPECT_EQ(parser.errorText(), "line 2, column 5: mismatched tag");
    // The next parse starts without the old error.
    EXPECT_TRUE(parser.parseMemory("<a/>"));
    EXPECT_EQ(parser.errorText(), "");
}

TEST(XmlParser, ARunLongerThanOneChunkIsOneEvent) {
    // 3u << 20 is 3,145,728 characters; counting calls and summing lengths shows they all came in
    // a single onCharData call.
    std::string text(3u << 20, 'x');
    XmlParser parser;
    size_t runs = 0, length = 0;
    parser.onCharData = [&](std::string_view t) { ++runs, length += t.size(); };
    EXPECT_TRUE(parser.parseMemory("<a>" + text + "</a>"));
    EXPECT_EQ(runs, 1u);
    EXPECT_EQ(length, text.size());
}

TEST(XmlParser, AHandlersExceptionEndsTheParseAndIsPassedOn) {
    XmlParser parser;
    int starts = 0;
    parser.onStartElement = [&](std::string_view) {
        // The throw happens at b's start; starts staying at 2 shows that c's start was never
        // raised after the exception.
        if (++starts == 2) throw std::runtime_error("stop");
    };
    EXPECT_THROW(parser.parseMemory("<a><b/><c/></a>"), std::runtime_error);
    EXPECT_EQ(starts, 2);
}

// Documents that try to make the parser expand or load more than they hold.
TEST(XmlParser, AnEntityBombIsRefusedWithoutExpansion) {
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                       "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">";
    // lol1 holds ten references to lol, and each lolN holds ten to lol(N-1), so lol9 would expand
    // to 10^9 copies of lol, three billion bytes, from under a kilobyte of input.
    for (int i = 2; i <= 9; ++i)
        bomb += "<!ENTITY lol" + std::to_string(i) + " \"" + [&] {
            std::string refs;
            for (int k = 0; k < 10; ++k)
                refs += "&lol" + std::to_string(i - 1) + ";";
            return refs;
        }() + "\">";
    bomb += "]><lolz>&lol9;</lolz>";
    XmlParser parser;
    Trace trace;
    trace.bind(parser);
    EXPECT_FALSE(parser.parseMemory(bomb));
    // The start tag is reported before the reference is reached; no text token follows, so nothing
    // was expanded, and the error names amplification as its reason.
    EXPECT_EQ(trace.events, "S(lolz)");
    EXPECT_NE(parser.errorText().find("amplification"), std::string::npos) << parser.errorText();

    // The same in an attribute value.
    std::string inAttribute = bomb.substr(0, bomb.find("]>") + 2) + "<lolz a=\"&lol9;\"/>";
    Trace attrTrace;
    attrTrace.bind(parser);
    EXPECT_FALSE(parser.parseMemory(inAttribute));
    EXPECT_EQ(attrTrace.events, "");
}

TEST(XmlParser, NothingOutsideTheDocumentIsRead) {
    // A marker file in the temp folder gives each document something it could read; finding the
    // marker's text in any event would mean the parser loaded the file.
    auto secret = std::filesystem::temp_directory_path() / "qv_xml_secret.txt";
    { std::ofstream(secret) << "SECRET"; }
    std::string uri = "file://" + secret.string();
    struct Doc {
        std::string text;
        bool ok;
    } docs[] = {
        // A general entity from outside: the parse ends at its reference.
        {"<!DOCTYPE r [<!ENTITY x SYSTEM \"" + uri + "\">]><r>a &x; b</r>", false},
        // An external DTD and a parameter entity are never loaded; the document reads on.
        {"<!DOCTYPE r SYSTEM \"" + uri + "\"><r>ok</r>", true},
        {"<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + uri + "\"> %p;]><r>ok</r>", true},
    };
    for (const Doc& d : docs) {
        XmlParser parser;
        Trace trace;
        trace.bind(parser);
        EXPECT_EQ(parser.parseMemory(d.text), d.ok) << d.text << ": " << parser.errorText();
        EXPECT_EQ(trace.events.find("SECRET"), std::string::npos) << trace.events;
        // In the first document the text before the reference is cut off by the error and dropped,
        // so no text token starting with a may appear.
        EXPECT_EQ(trace.events.find("T(a"), std::string::npos) << trace.events;
    }
    std::filesystem::remove(secret);
}

} // namespace
