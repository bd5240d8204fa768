#pragma once
// Shared fixtures of the letter engine tests: a scratch template folder, letter
// data texts, one run of the engine into a buffer, and readers of what it made.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "letters/engine/Printqvl.h"
#include "platform/font/FontCatalog.h"
#include "platform/page/PageStream.h"
#include "platform/vcl/Clock.h"
#include "xlib/Xminilog.h"

namespace qvltest {

namespace fs = std::filesystem;
using Fields = std::vector<std::pair<std::string, std::string>>;

inline std::string mapText(const Fields& fields) {
    std::string s = "\x1C";
    for (size_t i = 0; i < fields.size(); ++i)
        s += (i ? "\x05 " : "") + fields[i].first + "\x18" + fields[i].second;
    return s + "\x1D";
}

inline std::string listText(const std::vector<std::string>& items) {
    std::string s = "\x1E";
    for (size_t i = 0; i < items.size(); ++i)
        s += (i ? "\x05 " : "") + items[i];
    return s + "\x1F";
}

inline std::string letterData(const std::vector<Fields>& letters) {
    std::vector<std::string> maps;
    for (const auto& f : letters)
        maps.push_back(mapText(f));
    return listText(maps);
}

class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "qvltestXXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Writes a file; every line gets its line end.
    void write(const std::string& name, const std::string& lines) const {
        std::ofstream(path + "/" + name, std::ios::binary) << lines;
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Record {
    std::string name;
    std::string data;
};

struct LineSink {
    std::vector<std::string> lines;
    bool has(const std::string& text) const {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }
};

struct RunOptions {
    bool pdf = false;
    bool indiv = false;
    bool echo = false;
    std::string title = "Letters";
    std::string fileName = "Letters.PDF";
    unsigned int bufferSize = 4000000;
};

struct JobRun {
    int result = 0;
    std::string buffer;  // the bytes the engine reported as written
    std::string out;     // standard output
    LineSink log;        // host log list
    std::string miniLog; // the mini log file's text
    std::vector<Record> records;
    bool wellFormed = false; // the records exactly fill the reported size
};

// Parses the count digit and the records; stops at the first malformed one.
inline void parseRecords(JobRun& r) {
    const std::string& b = r.buffer;
    if (b.empty()) return;
    size_t p = 1;
    const int count = b[0] - '0';
    for (int i = 0; i < count; ++i) {
        if (p + 2 > b.size()) return;
        const size_t nameLen = std::stoul(b.substr(p, 2));
        p += 2;
        if (p + nameLen + 8 > b.size()) return;
        Record rec;
        rec.name = b.substr(p, nameLen);
        p += nameLen;
        const size_t dataLen = std::stoul(b.substr(p, 8));
        p += 8;
        if (p + dataLen > b.size()) return;
        rec.data = b.substr(p, dataLen);
        p += dataLen;
        r.records.push_back(std::move(rec));
    }
    r.wellFormed = p == b.size();
}

inline JobRun runLetters(const std::string& folder, const std::string& data, const RunOptions& opt = {}) {
    JobRun r;
    std::vector<char> buffer(opt.bufferSize + 1, '\x7F');
    const TempDir logDir; // never the template folder: that may be the repository's test data
    XMiniLog miniLog;
    miniLog.setFileName(logDir.file("QVLettersDLL.LOG"));
    miniLog.setAutoClose(true);
    {
        PrintQVL engine;
        engine.setOutputPDFs(opt.pdf);
        engine.setMakeIndivPDFs(opt.indiv);
        engine.setTesting(opt.echo);
        engine.setMiniLog(&miniLog);
        engine.hostLogList = &r.log.lines;
        engine.request.fillFromDLLStrs(opt.title.c_str(), opt.fileName.c_str(), data.c_str(), folder.c_str(),
                                       opt.pdf);
        testing::internal::CaptureStdout();
        r.result = engine.processDLLPrintQVLRequest(buffer.data(), opt.bufferSize);
        r.out = testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(buffer[opt.bufferSize], '\x7F') << "written past the buffer";
    for (unsigned int i = std::max(r.result, 0); i < opt.bufferSize; ++i)
        if (buffer[i] != 0) {
            ADD_FAILURE() << "byte " << i << " after the records is not zero";
            break;
        }
    r.miniLog = readFile(logDir.file("QVLettersDLL.LOG"));
    r.buffer.assign(buffer.data(), std::max(r.result, 0));
    parseRecords(r);
    return r;
}

// A text op of a page: where it starts and what it says.
struct TextAt {
    double x, y;
    std::string text;
};

inline platform::Document document(const Record& rec) {
    return platform::readPageStream(reinterpret_cast<const uint8_t*>(rec.data.data()), rec.data.size());
}

inline std::vector<TextAt> texts(const platform::Page& page) {
    std::vector<TextAt> out;
    for (const auto& op : page.ops) {
        if (const auto* t = std::get_if<platform::op::Text>(&op))
            out.push_back({t->x, t->y, t->text});
        else if (const auto* b = std::get_if<platform::op::BlockText>(&op))
            out.push_back({b->x, b->y, b->text});
    }
    return out;
}

// The non-blank texts of a page joined by "|", in drawing order.
inline std::string pageText(const platform::Page& page) {
    std::string s;
    for (const auto& t : texts(page)) {
        if (t.text.find_first_not_of(' ') == std::string::npos) continue;
        s += (s.empty() ? "" : "|") + t.text;
    }
    return s;
}

template <class T> std::vector<T> opsOf(const platform::Page& page) {
    std::vector<T> out;
    for (const auto& op : page.ops)
        if (const auto* o = std::get_if<T>(&op)) out.push_back(*o);
    return out;
}

// Each text of a page with the font it was drawn in.
inline std::vector<std::pair<std::string, platform::FontSpec>> fontedTexts(const platform::Page& page) {
    std::vector<std::pair<std::string, platform::FontSpec>> out;
    platform::FontSpec font;
    for (const auto& op : page.ops) {
        if (const auto* f = std::get_if<platform::op::SetFont>(&op))
            font = f->font;
        else if (const auto* t = std::get_if<platform::op::Text>(&op))
            out.emplace_back(t->text, font);
    }
    return out;
}

// Runs a shell command of fixed text (paths are ours) and returns its output.
inline std::string capture(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int rc = pclose(p);
    if (status) *status = rc;
    return out;
}

// qpdf --check of a PDF file: its exit status, 0 only when it found neither an error
// nor a warning (it prints "No syntax or stream encoding errors" with warnings too, and
// exits 3); `said` gets what it printed.
inline int qpdfCheck(const std::string& pdf, std::string* said = nullptr) {
    int status = -1;
    const std::string out = capture("qpdf --check '" + pdf + "' 2>&1", &status);
    if (said) *said = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How many image objects a PDF file holds, each counted once however often it is drawn
// (qpdf lists the objects its cross-reference tables reach).
inline int imageObjects(const std::string& pdf) {
    const std::string json = capture("qpdf --json=2 --json-key=qpdf '" + pdf + "' 2>/dev/null");
    int count = 0;
    for (size_t at = json.find("\"/Subtype\": \"/Image\""); at != std::string::npos;
         at = json.find("\"/Subtype\": \"/Image\"", at + 1))
        ++count;
    return count;
}

// How many drawings of images the pages of a PDF make (pdfimages lists one row per drawing,
// through forms too, after its two heading lines).
inline int imageDrawings(const std::string& pdf) {
    const std::string list = capture("pdfimages -list '" + pdf + "' 2>/dev/null");
    int lines = 0;
    for (char c : list)
        lines += c == '\n';
    return lines > 2 ? lines - 2 : 0;
}

// One template run over `letters` copies of one letter, PDF output off.
struct Printed {
    JobRun run;
    platform::Document doc;
    std::string text; // pageText of every page, pages joined by "#"
};

using Files = std::vector<std::pair<std::string, std::string>>;

inline Printed printTemplate(const std::string& tpl, const Fields& fields = {}, int letters = 1,
                             const Files& files = {}) {
    TempDir dir;
    dir.write("T.QLT", tpl);
    for (const auto& [name, content] : files)
        dir.write(name, content);
    Fields f = fields;
    f.insert(f.begin(), {"QVLTemplateName", "T"});
    Printed p;
    p.run = runLetters(dir.path, letterData(std::vector<Fields>(letters, f)));
    EXPECT_EQ(p.run.records.size(), 1u) << tpl;
    if (p.run.records.empty()) return p;
    p.doc = document(p.run.records[0]);
    for (size_t i = 0; i < p.doc.pages.size(); ++i)
        p.text += (i ? "#" : "") + pageText(p.doc.pages[i]);
    return p;
}

inline double widthOf(const std::string& text, const std::string& font = "Times New Roman",
                      double size = 12) {
    platform::FontSpec spec;
    spec.name = font;
    spec.size = size;
    return platform::FontCatalog::instance().textWidth(spec, text) / 72.0;
}

struct FixedClock {
    explicit FixedClock(platform::DateTime dt) { platform::setClockForTests(dt); }
    ~FixedClock() { platform::setClockForTests(std::nullopt); }
};

struct Case {
    const char* tpl;
    Fields fields;
    std::string expected;
};

inline void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(printTemplate(c.tpl, c.fields).text, c.expected) << c.tpl;
}

} // namespace qvltest
