// The document a printing request names, in both service programs: a name with a
// folder or a control character is refused before anything is drawn (answer 13 with the
// reason, an error line, no file anywhere), and a letters request answered 13 keeps none
// of its files.
#include <gtest/gtest.h>

#include <algorithm>

#include "service_e2e.h"

namespace {

using namespace servicetest;

class DocumentNamesTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        fs::create_directories(path("out"));
        writeTemplates(path("tpl"));
    }
    std::vector<std::string> args(bool letters) const {
        std::vector<std::string> a{"--port", "0", "--output", "out", "--settings", path("s.XEC")};
        if (letters) a.insert(a.end(), {"--templates", path("tpl")});
        return a;
    }
    // Every file under the test folder but the program's own (templates, settings, logs).
    std::vector<std::string> documents() const {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            const std::string rel = fs::relative(e.path(), dir_).string();
            if (rel.rfind("tpl", 0) == 0 || rel.rfind("s.XEC", 0) == 0 || rel == "out" ||
                e.path().extension() == ".LOG")
                continue;
            found.push_back(rel);
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

XQVRequest printRequest(bool letters, const std::string& name) {
    if (letters) return makeRequest("PrintLettersNow", {"Batch", name, "", letter("Short", "Ann")});
    return makeRequest("PrintNewApps",
                       {"Apps", name, "", readFile(std::string(QV_TEST_DATA) + "/reports/PrintNewApps.txt")});
}

TEST_F(DocumentNamesTest, NamesWithAFolderOrAControlCharacterAreRefusedByBothServices) {
    const std::string refused = "Output file name refused: a file name alone is needed, not empty, "
                                "without a folder, \"..\" or control characters";
    const std::vector<std::string> refusedLines{"Output file not written", refused};
    struct Case {
        std::string name;
        bool refusedByName; // else "." : a name the disk cannot take
    };
    // A bare LF belongs to the parameter on the wire; a CR would end it, so no name holds one.
    const std::vector<Case> cases = {{"../x.pdf", true},   {"a/b.pdf", true},     {path("abs.pdf"), true},
                                     {"", true},           {".", false},          {"nl\nx.pdf", true},
                                     {"tab\tx.pdf", true}, {"del\x7Fx.pdf", true}};
    for (const bool letters : {false, true}) {
        SCOPED_TRACE(letters ? "letters" : "reports");
        Program p = startProgram(letters ? "qvletters-service" : "qvreports-service", args(letters), dir_);
        ASSERT_GT(p.port, 0) << p.firstLine;
        for (const Case& c : cases) {
            SCOPED_TRACE("name '" + c.name + "'");
            const auto r = askPort(p.port, printRequest(letters, c.name));
            if (letters && c.name.empty()) {
                // A letters request without a name prints from a temporary file.
                EXPECT_EQ(r->resultCode, 0);
                continue;
            }
            EXPECT_EQ(r->resultCode, 13);
            EXPECT_EQ(r->resultLines,
                      c.refusedByName ? refusedLines : std::vector<std::string>{"Output file not written"});
        }
        const std::vector<std::string> history = historyOf(p.port);
        const std::string op = letters ? "PrintLettersNow" : "PrintNewApps";
        int refusals = 0;
        for (const std::string& line : history)
            refusals += line.find(op + " failed: Output file name refused") != std::string::npos;
        EXPECT_EQ(refusals, letters ? 6 : 7);
        // The log shows the name as it came (the reports service's with ".PDF"), its
        // control characters escaped; the lines joined without their stamps, since a
        // long line is kept in pieces.
        std::string text;
        for (const std::string& line : history)
            text += line.substr(std::min<size_t>(20, line.size()));
        EXPECT_NE(text.find(op + " failed: " + refused + ": 8 bytes: \"nl\\nx."), std::string::npos) << text;
        EXPECT_NE(text.find("9 bytes: \"del\\x7Fx."), std::string::npos) << text;
        if (!letters) {
            EXPECT_NE(text.find(" Report FileName: nl\\nx.PDF"), std::string::npos) << text;
        }
        ::kill(p.pid, SIGTERM);
        EXPECT_EQ(waitExit(p.pid), 0);
        EXPECT_EQ(documents(), std::vector<std::string>{});
    }
}

// A log line's name with its escapes ("\xNN", "\n", "\r", "\t", "\\") read back as bytes.
std::string unescaped(const std::string& shown) {
    std::string out;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != '\\' || i + 1 == shown.size()) {
            out += shown[i];
            continue;
        }
        const char c = shown[++i];
        if (c == 'x' && i + 2 < shown.size()) {
            out += static_cast<char>(std::stoi(shown.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
        }
    }
    return out;
}

// The reports service's log keeps only the bytes 32 to 127, so its FileName line shows the
// others escaped: read back, the line names exactly the file written, and no two names log
// alike (logged as they came, "caf\xC3\xA9.PDF" lost its two bytes and "日本.pdf" all six).
TEST_F(DocumentNamesTest, ReportsLogNamesTheFileWrittenWhateverItsBytes) {
    fs::create_directories(path("log"));
    std::vector<std::string> a = args(false);
    a.insert(a.end(), {"--log-dir", path("log")});
    Program p = startProgram("qvreports-service", a, dir_);
    ASSERT_GT(p.port, 0) << p.firstLine;
    for (const std::string name : {"caf\xC3\xA9.pdf", "\xE6\x97\xA5\xE6\x9C\xAC.pdf", "bad\x80x.pdf"})
        EXPECT_EQ(askPort(p.port, printRequest(false, name))->resultCode, 0) << name;
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(waitExit(p.pid), 0);

    std::vector<std::string> written, logged;
    for (const auto& e : fs::directory_iterator(path("out")))
        written.push_back(e.path().filename().string());
    const std::string log = readFile(path("log/QVReportsSvc.LOG"));
    const std::string label = " Report FileName: ";
    for (size_t at = log.find(label); at != std::string::npos; at = log.find(label, at + 1)) {
        const size_t start = at + label.size();
        logged.push_back(unescaped(log.substr(start, log.find("\r\n", start) - start)));
    }
    std::sort(written.begin(), written.end());
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(written,
              (std::vector<std::string>{"bad\x80x.PDF", "caf\xC3\xA9.PDF", "\xE6\x97\xA5\xE6\x9C\xAC.PDF"}));
    EXPECT_EQ(logged, written) << log;
}

// A letters request whose LETTER file fits the disk and whose LEGAL file does not: the
// answer is 13 and neither file is kept, so that the client's retry prints no letter
// twice.
TEST_F(DocumentNamesTest, LettersRequestAnswered13KeepsNoneOfItsFiles) {
    Program p = startProgramWithFileLimit("qvletters-service", args(true), dir_, 32768);
    ASSERT_GT(p.port, 0) << p.firstLine;
    XQVRequest request = makeRequest("PrintLettersNow", {"Batch", "Batch.PDF", "", letter("Short", "Ann")});
    for (int i = 0; i < 2000; ++i)
        request.params.add(letter("Legal", "Bo " + std::to_string(i)));
    auto r = askPort(p.port, request);
    EXPECT_EQ(r->resultCode, 13);
    EXPECT_EQ(documents(), std::vector<std::string>{});
    EXPECT_TRUE(anyLineHas(historyOf(p.port), "File too large"));
    // One that fits keeps both files.
    r = askPort(p.port, makeRequest("PrintLettersNow", {"Batch", "Batch.PDF", "", letter("Short", "Ann"),
                                                        letter("Legal", "Bo")}));
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_EQ(documents(), (std::vector<std::string>{"out/Batch.PDF", "out/BatchLGL.PDF"}));
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(waitExit(p.pid), 0);
}

} // namespace
