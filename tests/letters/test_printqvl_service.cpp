// The letter engine's service print: a service request printed into the letters
// service's output folder, one file per paper size, printed and announced as the
// service's settings ask. A recording service context stands in for the service.
#include <sys/stat.h>

#include "shell/ServiceContext.h"
#include "test_printqvl_support.h"

using namespace qvltest;

namespace {

const char* const kShort = "TEXT=Short letter for [FirstName]\n";
const char* const kLegal = "PAPERSIZE=LEGAL\nTEXT=Legal letter for [FirstName]\n";

class RecordingService final : public ServiceContext, public LettersContext {
public:
    std::string output, templates;
    bool autoPrinting = false, notices = true;
    std::vector<std::pair<LogKind, std::string>> log;
    std::vector<std::string> printed;      // the files as they were when printed
    std::vector<std::string> printedPaths; // and their paths
    std::vector<std::pair<bool, std::string>> sent;

    std::string outputFolder() const override { return output; }
    std::string templateFolder() const override { return templates; }
    void appLog(std::string_view line) override { log.emplace_back(LogKind::Plain, line); }
    void appLogAs(LogKind kind, std::string_view line) override { log.emplace_back(kind, line); }
    LettersContext* lettersContext() override { return this; }

    uint64_t maxBytes = kDefaultMaxFileBytes;
    bool stopping = false;
    uint64_t maxFileBytes() const override { return maxBytes; }
    bool stopRequested() const override { return stopping; }

    bool autoPrint() const override { return autoPrinting; }
    bool sendComplete() const override { return notices; }
    void logLetterRequest(const std::string& title, const std::string& fileName) override {
        log.emplace_back(LogKind::Plain, " Letter Title...: " + title);
        log.emplace_back(LogKind::Plain, " Letter FileName: " + fileName);
    }
    void printLetterFile(const std::string& path) override {
        printedPaths.push_back(path);
        printed.push_back(readFile(path));
    }
    void sendNotice(bool printedNotice, const std::string& text) override {
        sent.emplace_back(printedNotice, text);
    }

    bool logged(LogKind kind, const std::string& text) const {
        for (const auto& [k, l] : log)
            if (k == kind && l == text) return true;
        return false;
    }
};

class ServicePrint : public ::testing::Test {
protected:
    void SetUp() override {
        svc.output = out.path;
        svc.templates = tpl.path;
        tpl.write("Short.QLT", kShort);
        tpl.write("Legal.QLT", kLegal);
        setServiceContext(&svc);
        miniLog.setFileName(logs.file("QVLettersDLL.LOG"));
        miniLog.setAutoClose(true);
    }
    void TearDown() override { setServiceContext(nullptr); }

    // Runs the service print of one request; parameters title, file name, printer, letters.
    int print(const std::string& fileName, const std::vector<std::string>& templates, bool pdf = true,
              const std::string& printer = "") {
        std::vector<std::string> params{"Batch title", fileName, printer};
        for (size_t i = 0; i < templates.size(); ++i)
            params.push_back(
                mapText({{"QVLTemplateName", templates[i]}, {"FirstName", "Ann" + std::to_string(i)}}));
        PrintQVL engine;
        engine.setOutputPDFs(pdf);
        engine.setMiniLog(&miniLog);
        testing::internal::CaptureStdout();
        const int r = engine.processPrintQVLRequest(params, svc.output);
        stdoutText = testing::internal::GetCapturedStdout();
        failure = engine.getServiceFailure();
        return r;
    }
    std::vector<std::string> outputFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out.path))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir out, tpl, logs;
    XMiniLog miniLog;
    RecordingService svc;
    std::string stdoutText;
    std::string failure;
};

std::string pdfText(const std::string& path) {
    return capture("pdftotext -raw '" + path + "' - 2>&1");
}

TEST_F(ServicePrint, OneFilePerPaperSizeInTheOutputFolderAndOneNotice) {
    struct Case {
        bool pdf;
        std::string printer;
        std::vector<std::string> files;
        bool printNotice;
    };
    // The requested name keeps its own ending; only the legal name follows the setting.
    const Case cases[] = {{true, "", {"Batch.PDF", "BatchLGL.PDF"}, false},
                          {false, "Laser 1", {"Batch.PDF", "BatchLGL.XRP"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdf);
        fs::remove_all(out.path);
        fs::create_directory(out.path);
        svc.sent.clear();
        svc.autoPrinting = true;
        svc.printedPaths.clear();
        EXPECT_EQ(print("Batch.PDF", {"Short", "Legal", "Short"}, c.pdf, c.printer), 1);
        EXPECT_EQ(outputFiles(), c.files);
        ASSERT_EQ(svc.sent.size(), 1u);
        EXPECT_EQ(svc.sent[0], std::make_pair(c.printNotice, c.files[0] + "|" + c.files[1]));
        EXPECT_EQ(svc.printedPaths, (std::vector<std::string>{out.file(c.files[0]), out.file(c.files[1])}));
        for (const auto& f : c.files) {
            struct stat st {};
            ASSERT_EQ(::stat(out.file(f).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << f; // borrowers' letters
        }
        if (c.pdf) {
            std::string said;
            EXPECT_EQ(qpdfCheck(out.file("Batch.PDF"), &said), 0) << said;
            const std::string letters = pdfText(out.file("Batch.PDF"));
            EXPECT_NE(letters.find("Short letter for Ann0"), std::string::npos) << letters;
            EXPECT_NE(letters.find("Short letter for Ann2"), std::string::npos);
            EXPECT_EQ(letters.find("Legal letter"), std::string::npos);
            EXPECT_NE(pdfText(out.file("BatchLGL.PDF")).find("Legal letter for Ann1"), std::string::npos);
        } else {
            const auto doc = platform::readPageStream(
                reinterpret_cast<const uint8_t*>(readFile(out.file("BatchLGL.XRP")).data()),
                readFile(out.file("BatchLGL.XRP")).size());
            ASSERT_EQ(doc.pages.size(), 1u);
            EXPECT_EQ(pageText(doc.pages[0]), "Legal letter for Ann1");
        }
    }
    EXPECT_TRUE(svc.logged(ServiceContext::LogKind::Plain, " Letter FileName: Batch.PDF"));
    EXPECT_TRUE(svc.logged(ServiceContext::LogKind::Verbose, " numLetterSizeTemplates=2"));
    EXPECT_TRUE(svc.logged(ServiceContext::LogKind::Verbose, " numLegalSizeTemplates =1"));
    EXPECT_TRUE(svc.logged(ServiceContext::LogKind::Verbose, " numLetterSizePages=2"));
    EXPECT_TRUE(svc.logged(ServiceContext::LogKind::Verbose, " numLegalSizePages =1"));
    EXPECT_TRUE(svc.logged(ServiceContext::LogKind::Detail, " fullQLTFileName=" + tpl.file("Legal.QLT")));
}

TEST_F(ServicePrint, RequestWithoutANamePrintsFromATemporaryFile) {
    svc.autoPrinting = true;
    EXPECT_EQ(print("", {"Short"}), 1);
    ASSERT_EQ(svc.printedPaths.size(), 1u);
    const std::string name = fs::path(svc.printedPaths[0]).filename().string();
    EXPECT_TRUE(name.size() == 11 && name.rfind("XRP", 0) == 0 && name.substr(7) == ".PDF") << name;
    EXPECT_EQ(fs::path(svc.printedPaths[0]).parent_path(), fs::path(out.path));
    EXPECT_EQ(svc.printed[0].rfind("%PDF", 0), 0u); // it was whole when printed
    EXPECT_TRUE(outputFiles().empty());             // and is gone afterwards
    EXPECT_EQ(svc.sent, (std::vector<std::pair<bool, std::string>>{{false, ""}}));

    // With page-stream output the temporary file keeps its ".XRP".
    svc.printedPaths.clear();
    EXPECT_EQ(print("", {"Short"}, false), 1);
    ASSERT_EQ(svc.printedPaths.size(), 1u);
    EXPECT_EQ(svc.printedPaths[0].substr(svc.printedPaths[0].size() - 4), ".XRP");
}

TEST_F(ServicePrint, LegalFilesOfRequestsWithoutANameNeverShareAName) {
    // Two requests without a name: each legal file is kept and announced, under its own name.
    EXPECT_EQ(print("", {"Legal"}), 1);
    EXPECT_EQ(print("", {"Legal", "Short"}), 1);
    const auto files = outputFiles();
    ASSERT_EQ(files.size(), 2u);
    ASSERT_EQ(svc.sent.size(), 2u);
    EXPECT_NE(files[0], files[1]);
    for (const auto& [printedNotice, text] : svc.sent) {
        ASSERT_EQ(text.rfind("|XRP", 0), 0u) << text;
        EXPECT_EQ(text.substr(text.size() - 7), "LGL.PDF");
        EXPECT_NE(std::find(files.begin(), files.end(), text.substr(1)), files.end());
    }
    EXPECT_NE(pdfText(out.file(files[0])).find("Legal letter"), std::string::npos);
}

TEST_F(ServicePrint, OnlyLegalLettersWriteOnlyTheLegalFile) {
    EXPECT_EQ(print("Notice.PDF", {"Legal"}), 1);
    EXPECT_EQ(outputFiles(), std::vector<std::string>{"NoticeLGL.PDF"});
    EXPECT_EQ(svc.sent, (std::vector<std::pair<bool, std::string>>{{false, "Notice.PDF|NoticeLGL.PDF"}}));
}

// No letter has a usable template (a name with a path is none): the error page goes into
// the output folder, never the current folder, and names the template counted last.
TEST_F(ServicePrint, ErrorPageGoesIntoTheOutputFolder) {
    svc.autoPrinting = true;
    EXPECT_EQ(print("Missing.PDF", {"../Legal", "Nowhere"}, true), 1);
    EXPECT_FALSE(fs::exists("Missing.PDF"));
    ASSERT_EQ(outputFiles(), std::vector<std::string>{"Missing.PDF"});
    const std::string text = pdfText(out.file("Missing.PDF"));
    EXPECT_NE(text.find("Template file not found: " + tpl.file("Nowhere.QLT")), std::string::npos) << text;
    EXPECT_EQ(svc.printedPaths, std::vector<std::string>{out.file("Missing.PDF")});
    EXPECT_TRUE(svc.logged(ServiceContext::LogKind::Error, "* Template file not found:"));
    EXPECT_EQ(svc.sent, (std::vector<std::pair<bool, std::string>>{{false, "Missing.PDF"}}));

    // Without a name the page is printed from a temporary file, which then goes.
    svc.printedPaths.clear();
    fs::remove(out.file("Missing.PDF"));
    EXPECT_EQ(print("", {"Nowhere"}, true), 1);
    EXPECT_EQ(svc.printedPaths.size(), 1u);
    EXPECT_TRUE(outputFiles().empty());
}

TEST_F(ServicePrint, RefusesWhatItCannotPrint) {
    svc.autoPrinting = true;
    // Fewer than 4 parameters: nothing logged, written or sent.
    const std::vector<std::string> three{"t", "Batch.PDF", ""};
    PrintQVL engine;
    engine.setMiniLog(&miniLog);
    EXPECT_EQ(engine.processPrintQVLRequest(three, svc.output), 0);
    EXPECT_TRUE(svc.log.empty());
    // A file name from the wire names a file of the output folder, nothing else.
    for (const std::string name : {"../Batch.PDF", "sub/Batch.PDF", "..", "a\\b.PDF"}) {
        EXPECT_EQ(print(name, {"Short"}), 0) << name;
    }
    EXPECT_TRUE(outputFiles().empty());
    EXPECT_FALSE(fs::exists(fs::path(out.path).parent_path() / "Batch.PDF"));
    EXPECT_TRUE(svc.sent.empty());
    EXPECT_TRUE(svc.printedPaths.empty());
    // Without a letters service there is nothing to print for.
    setServiceContext(nullptr);
    EXPECT_EQ(print("Batch.PDF", {"Short"}), 0);
    EXPECT_TRUE(outputFiles().empty());
    EXPECT_NE(readFile(logs.file("QVLettersDLL.LOG")).find("PrintQVL: No letters service to print for"),
              std::string::npos);
}

// A file past the service's bound, or of a print the service's stop cut short, is not
// kept; the failure is an error line and the operation's to answer.
TEST_F(ServicePrint, FileItCannotMakeWholeIsNotKept) {
    const std::vector<std::string> many(300, "Short");
    svc.maxBytes = 20000;
    for (const bool pdf : {true, false}) {
        SCOPED_TRACE(pdf);
        EXPECT_EQ(print("Batch.PDF", many, pdf), 1);
        EXPECT_NE(failure.find("larger than the service's bound of 20000 bytes"), std::string::npos)
            << failure;
        EXPECT_TRUE(outputFiles().empty());
        EXPECT_TRUE(svc.logged(ServiceContext::LogKind::Error, failure));
        EXPECT_EQ(print("", many, pdf), 1); // a temporary file goes too
        EXPECT_FALSE(failure.empty());
        EXPECT_TRUE(outputFiles().empty());
    }
    EXPECT_EQ(print("Batch.PDF", {"Short", "Short"}), 1);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(outputFiles(), std::vector<std::string>{"Batch.PDF"});
    fs::remove(out.file("Batch.PDF"));
    svc.stopping = true;
    EXPECT_EQ(print("Batch.PDF", {"Short", "Legal"}), 1);
    EXPECT_NE(failure.find("the service is stopping"), std::string::npos) << failure;
    EXPECT_TRUE(outputFiles().empty());
}

// A request that cannot make all its files keeps none, prints none and announces none:
// its client is told it failed and may send it again.
TEST_F(ServicePrint, RequestThatCannotMakeAllItsFilesKeepsAndPrintsNone) {
    svc.autoPrinting = true;
    svc.maxBytes = 20000;
    std::vector<std::string> letters(300, "Legal");
    letters.insert(letters.begin(), "Short");
    for (const std::string name : {"Batch.PDF", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(print(name, letters), 1);
        EXPECT_NE(failure.find("larger than the service's bound of 20000 bytes"), std::string::npos)
            << failure;
        EXPECT_TRUE(outputFiles().empty());
        EXPECT_TRUE(svc.printedPaths.empty());
        EXPECT_TRUE(svc.sent.empty());
    }
    // Printed only once all are made: the letter-size file, then the legal one.
    EXPECT_EQ(print("Batch.PDF", {"Legal", "Short"}), 1);
    EXPECT_EQ(svc.printedPaths, (std::vector<std::string>{out.file("Batch.PDF"), out.file("BatchLGL.PDF")}));
}

TEST_F(ServicePrint, NoNoticeWhenSendCompleteIsOffAndNoPrintWithoutAutoPrint) {
    svc.notices = false;
    svc.autoPrinting = false;
    EXPECT_EQ(print("Batch.PDF", {"Short"}, true, "Laser 1"), 1);
    EXPECT_EQ(outputFiles(), std::vector<std::string>{"Batch.PDF"});
    EXPECT_TRUE(svc.sent.empty());
    EXPECT_TRUE(svc.printedPaths.empty());
}

// In service mode included files and pictures come from the service's templates folder
// too, not from the request.
TEST_F(ServicePrint, IncludesAndPicturesComeFromTheTemplatesFolder) {
    tpl.write("Outer.QLT", "INCLUDE=Included.QLT\nIMAGE=Logo.BMP\n");
    tpl.write("Included.QLT", "TEXT=Included part\n");
    tpl.write("Logo.BMP", readFile(std::string(QV_TEST_DATA) + "/letters/Logo.BMP"));
    EXPECT_EQ(print("Outer.XRP", {"Outer"}, false), 1);
    const std::string bytes = readFile(out.file("Outer.XRP"));
    const auto doc = platform::readPageStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_EQ(doc.pages.size(), 1u);
    const std::string text = pageText(doc.pages[0]);
    EXPECT_NE(text.find("found OK: '" + tpl.file("Included.QLT") + "'|Included part"), std::string::npos)
        << text;
    EXPECT_EQ(opsOf<platform::op::Image>(doc.pages[0]).size(), 1u);
}

TEST(ServiceRequest, InitFromRequestNeedsThreeParameters) {
    qv::letters::RepRequest r;
    std::vector<std::string> params{"Title", "Letters"};
    EXPECT_FALSE(r.initFromRequest(params, true));
    EXPECT_EQ(r.getTitle(), "");
    params.push_back("Laser");
    ASSERT_TRUE(r.initFromRequest(params, true));
    EXPECT_EQ(r.getFileName(), "Let.PDF");
    EXPECT_EQ(r.getPrinterName(), "Laser");
    EXPECT_TRUE(r.letterLines.items.empty());
    params.push_back("a");
    params.push_back("b");
    ASSERT_TRUE(r.initFromRequest(params, false));
    EXPECT_EQ(r.getFileName(), "Letters");
    EXPECT_EQ(r.letterLines.items, (std::vector<std::string>{"a", "b"}));
}

} // namespace
