// The reports library shell: settings, plain exports, failure log, the C entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/vcl/LogSink.h"
#include "reports/core/Qvreports.h"
#include "reports/core/Reportdispatch.h"
#include "reports/core/Reportlog.h"
#include "reports/core/Reprequest.h"
#include "test_core_fixtures.h"
#include "test_jni_support.h"
#include "tests/xlib/minilog_check.h"

using namespace qv::reports;

extern "C" {
// C-linked exports of the library, declared here so the tests can call them by their plain names.
const char* _getHelloStr();
const char* _getTestingStr();
const char* _passHelloStr(const char* s);
// The C entry: the tests below show it returns the library's output buffer (or null once the
// library is detached), and that it reads null arguments as empty texts.
char* _dllPrintReport(char* reportType, char* title, char* fileName, char* reportData);
extern void* _FormMain;
extern void* _Form1;
}

using qvtest::miniLogLines;
using qvtest::readFile;
using qvtest::WorkFolder;
using qvtest::writeFile;

namespace {

// One layout of settings files and the values getINIValues must read from it.
struct SettingsCase {
    const char* name;
    const char* dllIni;  // ./dll/QVReports.INI, nullptr: none
    const char* rootIni; // ./QVReports.INI, nullptr: none
    // Expected Testing, OutputPDFs and OutputTIFs after loading.
    bool testing, pdfs, tifs;
    int logLastReqs;
    // Where the dll-folder file is written; the last case spells it in another case to show the
    // lookup ignores case.
    const char* dllFile = "dll/QVReports.INI";
};

// Worked readings: "0x10" gives 16 and "$1F" gives 31; "true" and "yes" are not integers, so
// Testing reads false and OutputPDFs keeps its true default; OutputTIFs=5 reads true; with both
// files present, only the dll-folder file counts, so the root file's OutputPDFs=0 has no effect.
const SettingsCase kSettings[] = {
    {"no file", nullptr, nullptr, false, true, false, 0},
    {"dll folder wins", "[QVReports]\nTesting=1\nOutputTIFs=1\nLogLastReqs=3\n",
     "[QVReports]\nTesting=0\nOutputPDFs=0\n", true, true, true, 3},
    {"root file, names in any case, hex", "[qvreports]\ntESTING=1\noutputpdfs=0\nLogLastReqs=0x10\n", nullptr,
     true, false, false, 16},
    {"true and yes are no integers", nullptr, "[QVReports]\nTesting=true\nOutputPDFs=yes\nLogLastReqs=-1\n",
     false, true, false, -1},
    {"empty value, dollar hex", "[QVReports]\nTesting=\nLogLastReqs=$1F\nOutputTIFs=5\n", nullptr, false,
     true, true, 31},
    {"other section ignored", "[Other]\nTesting=1\nOutputPDFs=0\n", nullptr, false, true, false, 0},
    {"file name spelt in another case", "[QVReports]\nTesting=1\n", "[QVReports]\nOutputPDFs=0\n", true, true,
     false, 0, "dll/qvreports.ini"},
};

} // namespace

TEST(ReportsSettings, VariantsOfTheSettingsFile) {
    for (const SettingsCase& c : kSettings) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so one case's files never reach the next.
        WorkFolder work;
        // The first case's dll folder is absent altogether.
        if (c.dllIni) writeFile(c.dllFile, c.dllIni);
        if (c.rootIni) writeFile("QVReports.INI", c.rootIni);
        // Reloads the settings from the current folder; reportsSettings then shows what was read.
        getINIValues();
        const QVReportsSettings& s = reportsSettings();
        EXPECT_EQ(s.Testing, c.testing);
        EXPECT_EQ(s.OutputPDFs, c.pdfs);
        EXPECT_EQ(s.OutputTIFs, c.tifs);
        EXPECT_EQ(s.LogLastReqs, c.logLastReqs);
        // The exported text must follow the Testing value just loaded.
        EXPECT_STREQ(_getTestingStr(), c.testing ? "Testing is true" : "Testing is false");
    }
    // Reloading in an empty folder puts the defaults back for the tests that follow.
    WorkFolder none;
    getINIValues();
}

TEST(ReportsExports, PlainTestExports) {
    EXPECT_STREQ(_getHelloStr(), "Hello from QVReports.DLL");
    EXPECT_STREQ(_passHelloStr("abc"), "passed string from QVReports.DLL='abc'");
    EXPECT_STREQ(_passHelloStr(""), "passed string from QVReports.DLL=''");
    // A null argument is echoed the same way as an empty text.
    EXPECT_STREQ(_passHelloStr(nullptr), "passed string from QVReports.DLL=''");
    EXPECT_EQ(_FormMain, nullptr);
    EXPECT_EQ(_Form1, nullptr);
}

// The context line is always written; the Exc and Mth lines only when their texts are not empty.
TEST(ReportsLog, LogExceptionWritesOnlyTheTextsItHas) {
    WorkFolder work;
    logException("ctx one", "", "");
    logException("ctx two", "boom", "");
    logException("ctx three", "", "PrintMRS");
    logException("ctx four", "bad", "PrintBDS");
    std::vector<std::string> want = {"QVR: ctx one",  "QVR: ctx two",  "Exc: boom", "QVR: ctx three",
                                     "Mth: PrintMRS", "QVR: ctx four", "Exc: bad",  "Mth: PrintBDS"};
    EXPECT_EQ(miniLogLines(), want);
    // Each line carries its "mm/dd/yyyy hh:nn:ss " stamp.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(readFile("QVReportsDLL.LOG")[0])));
    EXPECT_EQ(readFile("QVReportsDLL.LOG").substr(2, 1), "/");
}

// The mini log's size limit comes from the settings; past it the log starts afresh and the
// full file stays beside it as "QVReportsDLL.LOG.1".
TEST(ReportsLog, MiniLogStartsAfreshPastTheSetSize) {
    // A settings text and the size limit it should yield; MiniLogMaxSize=5 is raised to
    // kMinMaxSize, and no file gives kDefaultMaxSize.
    struct Case {
        const char* ini;
        uint64_t limit;
    } cases[] = {{nullptr, XMiniLog::kDefaultMaxSize},
                 {"[QVReports]\nMiniLogMaxSize=5\n", XMiniLog::kMinMaxSize},
                 {"[QVReports]\nMiniLogMaxSize=12000\n", 12000}};
    for (const Case& c : cases) {
        WorkFolder work;
        if (c.ini) writeFile("QVReports.INI", c.ini);
        getINIValues();
        EXPECT_EQ(reportsSettings().MiniLogMaxSize, c.limit);
        EXPECT_EQ(reportsMiniLog().getMaxSize(), c.limit);
    }
    // getINIValues is not called here, so the 12000 limit from the last case still holds in this
    // fresh folder.
    WorkFolder work;
    // Each Exc line alone is over 100 bytes, so 150 entries write more than 15000 bytes, enough to
    // pass the 12000 limit and force the log to start afresh.
    for (int i = 0; i < 150; ++i)
        logException("ctx " + std::to_string(i), std::string(100, 'e'), "");
    const std::string current = readFile("QVReportsDLL.LOG"), older = readFile("QVReportsDLL.LOG.1");
    // Neither file passes the limit, and the older one was set aside within 200 bytes of it.
    EXPECT_LE(current.size(), 12000u);
    EXPECT_LE(older.size(), 12000u);
    EXPECT_GT(older.size(), 12000u - 200);
    // The newest lines are in the current file, the line format unchanged.
    EXPECT_EQ(miniLogLines().back(), "Exc: " + std::string(100, 'e'));
    // The last context line may sit in either file, so both are searched together.
    EXPECT_NE((older + current).find("QVR: ctx 149\r\n"), std::string::npos);
    getINIValues();
}

namespace {

// A stand-in report class: writes one record "<name>" + "doc:<title>".
int fakeOverride(RepRequest* request, int, char* buffer) {
    std::string doc = "doc:" + request->getTitle();
    // For the file "rep.txt" and the title "Title", the record is "07rep.PDF", then "00000009",
    // then "doc:Title": a two-digit name length, the name, an eight-digit payload length and the
    // payload.
    return RepRequest::writeOutputRecord(buffer, RepRequest::kDllBufSize, request->getFileName(),
                                         reinterpret_cast<const uint8_t*>(doc.data()), doc.size());
}
// Writes part of an answer into the buffer before failing, to show what the entry leaves behind.
int failingOverride(RepRequest*, int, char* buffer) {
    std::memcpy(buffer, "partial", 7);
    throw std::runtime_error("boom");
}

// Plugs a stand-in into the library's own dispatch for one test.
class PluggedOverride {
public:
    // Saves the row's current printer and plugs the given one in; the destructor puts the saved
    // printer back, even when an ASSERT ends the test early.
    explicit PluggedOverride(ReportDispatch::Printer p)
        : saved_(reportDispatch().printerOf("PrintOverride")) {
        reportDispatch().plug("PrintOverride", p);
    }
    ~PluggedOverride() { reportDispatch().plug("PrintOverride", saved_); }

private:
    ReportDispatch::Printer saved_;
};

// The C entry takes char*, so this hands over the string's own storage; the string must outlive
// the call.
char* cText(std::string& s) {
    return s.data();
}

} // namespace

TEST(ReportsCEntry, UnknownTypeClearsTheBufferAndSaysNothing) {
    WorkFolder work;
    getINIValues();
    char* buffer = reportsOutputBuffer();
    ASSERT_NE(buffer, nullptr);
    // Type names are matched exactly: a lower-case first letter or a leading space makes the type
    // unknown.
    for (std::string type : {"PrintTest", "printNewApps", " PrintNewApps"}) {
        {
            // An earlier call leaves its record in the buffer.
            PluggedOverride plug(&fakeOverride);
            std::string known = "PrintOverride", title = "T", file = "a.pdf", data = "";
            _dllPrintReport(cText(known), cText(title), cText(file), cText(data));
            // "05" is the length of "a.PDF", which follows it.
            ASSERT_EQ(std::string(buffer, 7), "05a.PDF");
        }
        std::string title = "T", file = "a.pdf", data = "<>AppStatusData<>";
        char* result = _dllPrintReport(cText(type), cText(title), cText(file), cText(data));
        EXPECT_EQ(result, buffer);
        // An unknown type clears the whole kDllBufSize buffer, wiping the earlier record.
        EXPECT_TRUE(std::all_of(buffer, buffer + RepRequest::kDllBufSize, [](char c) { return c == 0; }));
    }
    // An unknown type on the C road writes no log, and with LogLastReqs at 0 no request is saved.
    EXPECT_FALSE(std::filesystem::exists("QVReportsDLL.LOG"));
    EXPECT_FALSE(std::filesystem::exists("SavedReq.TXT"));
}

TEST(ReportsCEntry, PrintsThroughThePluggedClassAndDumpsTheRequest) {
    WorkFolder work;
    // LogLastReqs=1 makes the entry save the request in SavedReq.TXT; Testing=1 turns on the trace
    // on standard output.
    writeFile("QVReports.INI", "[QVReports]\nLogLastReqs=1\nTesting=1\n");
    getINIValues();
    PluggedOverride plug(&fakeOverride);
    // The data carries a control byte, which the trace shows escaped as \x1C.
    std::string type = "PrintOverride", title = "Title", file = "rep.txt", data = "D\x1C";
    testing::internal::CaptureStdout();
    char* result = _dllPrintReport(cText(type), cText(title), cText(file), cText(data));
    std::string out = testing::internal::GetCapturedStdout();
    // 2 + 7 + 8 + 9 = 26 record bytes, followed by three zero bytes from the cleared buffer, 29 in
    // all.
    EXPECT_EQ(std::string(result, 29), std::string("07rep.PDF00000009doc:Title\0\0\0", 29));
    // The saved request uses CRLF lines and the file name after its extension became ".PDF", while
    // the trace shows the name as it was passed in.
    EXPECT_EQ(readFile("SavedReq.TXT"), "PrintOverride\r\nTitle\r\nrep.PDF\r\nD\x1C\r\n");
    struct stat st {};
    ASSERT_EQ(::stat("SavedReq.TXT", &st), 0);
    // The saved request may be read and written by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists("dll/SavedReq.TXT"));
    EXPECT_EQ(
        out,
        "Start dllPrintReport\n2 bytes: \"D\\x1C\"\nPrintOverride\nTitle\nrep.txt\nEnd dllPrintReport\n");
    WorkFolder none;
    getINIValues();
}

TEST(ReportsCEntry, FailingReportIsLoggedAndNotPassedOn) {
    WorkFolder work;
    getINIValues();
    PluggedOverride plug(&failingOverride);
    std::string type = "PrintOverride", title = "T", file = "a.pdf", data = "";
    char* result = _dllPrintReport(cText(type), cText(title), cText(file), cText(data));
    EXPECT_EQ(std::string(result, 7), "partial"); // what the report wrote stays
    // A failure on the C road logs the entry's context and the exception, with no Mth line.
    EXPECT_EQ(miniLogLines(), (std::vector<std::string>{"QVR: * dllPrintReport (C++)", "Exc: boom"}));
    // ... until the next call, which clears it although no record writer saw it.
    std::string unknown = "PrintTest";
    result = _dllPrintReport(cText(unknown), cText(title), cText(file), cText(data));
    EXPECT_TRUE(std::all_of(result, result + RepRequest::kDllBufSize, [](char c) { return c == 0; }));
}

namespace {

// A report class whose failure names the report's title, as a failure text may.
int titleNamingFailure(RepRequest* request, int, char*) {
    // Puts the caller's title into the failure text, so the log shows that text.
    throw std::runtime_error("no page for " + request->getTitle());
}

} // namespace

// A caller's texts with control bytes, through both entries with Testing off and on (and
// through JNI a NUL, which modified UTF-8 gives as C0 80): every entry of the mini log stays
// one line with its stamp, and every trace line on standard output stays one line. The calls:
// an unknown report type, a refused file name, a report that fails.
TEST(ReportsEntries, HostileTextsLeaveEveryEntryOnItsLine) {
    // Plugged for the whole test and put back when it ends.
    PluggedOverride plug(&titleNamingFailure);
    for (const bool testing : {false, true}) {
        for (const bool jni : {false, true}) {
            for (const std::string& h : qvtest::hostileTexts(jni)) {
                // For kJavaNul, the library ends up with a single NUL byte, so the expectations
                // use that byte.
                const std::string sent = h == qvtest::kJavaNul ? std::string(1, '\0') : h;
                // The trace label is escaped so that control bytes cannot break the test's own
                // output.
                SCOPED_TRACE(std::string(jni ? "JNI" : "C") + (testing ? ", Testing" : "") + ", " +
                             platform::escapeControlChars(sent));
                WorkFolder work;
                if (testing) writeFile("QVReports.INI", "[QVReports]\nTesting=1\n");
                getINIValues();
                // An unknown type carrying the text, a file name with a slash (which is refused),
                // and a plain name that reaches the failing printer.
                struct Call {
                    std::string type, title, file;
                } calls[] = {{"PrintNo" + h + "x", "T" + h, "a" + h + ".pdf"},
                             {"PrintOverride", "T" + h, "x/" + h + ".pdf"},
                             {"PrintOverride", "T" + h, "a.pdf"}};
                testing::internal::CaptureStdout();
                for (Call& c : calls) {
                    std::string data;
                    if (jni)
                        qvtest::FakeJni::call(c.type, c.title, c.file, data);
                    else
                        _dllPrintReport(cText(c.type), cText(c.title), cText(c.file), cText(data));
                }
                const std::string out = testing::internal::GetCapturedStdout();
                const std::string log = readFile("QVReportsDLL.LOG");
                // miniLogFault and traceFault answer "" when every log entry and every trace line
                // is well formed.
                EXPECT_EQ(qvtest::miniLogFault(log), "") << log;
                EXPECT_EQ(qvtest::traceFault(out), "") << out;
                const std::string shown = platform::escapeControlChars(sent);
                // (A failure's text is a C text: it ends at a NUL.)
                if (sent[0] != '\0') {
                    EXPECT_NE(log.find("Exc: no page for T" + shown + "\r\n"), std::string::npos) << log;
                }
                if (jni) {
                    // Only the JNI road logs an unknown type, with the type in the Exc line.
                    EXPECT_NE(log.find("Exc: PrintNo" + shown + "x\r\n"), std::string::npos) << log;
                }
            }
        }
    }
    // Reloading in an empty folder restores the default settings.
    WorkFolder none;
    getINIValues();
}

TEST(ReportsCEntry, NullTextsReadAsEmpty) {
    WorkFolder work;
    getINIValues();
    char* result = _dllPrintReport(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(result, reportsOutputBuffer());
    // With all texts null, the entry still answers with its buffer, cleared.
    EXPECT_EQ(result[0], 0);
}

TEST(ReportsLibrary, DetachFreesTheBufferAndAttachMakesItAgain) {
    WorkFolder work;
    // Testing=1 in the dll-folder file makes detaching trace its two lines.
    writeFile("dll/QVReports.INI", "[QVReports]\nTesting=1\n");
    getINIValues();
    testing::internal::CaptureStdout();
    detachReportsLibrary();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Detaching QVReports.DLL...\nDetached from QVReports.DLL\n");
    EXPECT_EQ(reportsOutputBuffer(), nullptr);
    // Without a buffer the C entry answers with none instead of writing anywhere.
    std::string type = "PrintTest";
    testing::internal::CaptureStdout();
    // With no buffer the entry returns null and logs the reason instead.
    EXPECT_EQ(_dllPrintReport(cText(type), nullptr, nullptr, nullptr), nullptr);
    // The trace of this call is discarded.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(miniLogLines(),
              (std::vector<std::string>{"QVR: * dllPrintReport (C++)", "Exc: no output buffer"}));
    attachReportsLibrary();
    EXPECT_NE(reportsOutputBuffer(), nullptr);
    // Testing still reads true after attaching again.
    EXPECT_TRUE(reportsSettings().Testing);
    WorkFolder none;
    getINIValues();
}
