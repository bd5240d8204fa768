/*
 * Tests QVReportsObj and LpPrintSink. It covers the output-folder check, settings and request
 * lines, printing and showing a written report file through a PrintSink, and running a print
 * program. The fixture gives the object the temp folder as its output folder, two named printers
 * and a RecordingSink. That sink turns each call into a string and fails on demand, so each test
 * reads what was asked of it from sink.calls and what was logged from logged().
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/vcl/LogSink.h"
#include "service/HistoryModel.h"
#include "service/PrintSink.h"
#include "service/Qvreportsobj.h"
#include "service/Xappobj.h"
#include "service/Xecutil.h"
#include "service/Xqvrequest.h"
#include "service_support.h"

namespace {

using namespace servicetest;

// The mark the app puts before error text in history lines.
const std::string M(1, XAppObj::kMarkError);

struct RecordingSink : PrintSink {
    std::vector<std::string> calls;
    // When set, print and preview fill in a reason and return false.
    bool fail = false;
    bool print(const std::string& printer, const std::string& path, std::string& why) override {
        calls.push_back("print [" + printer + "] " + path);
        if (fail) why = "Print failed: paper jam";
        return !fail;
    }
    bool preview(const std::string& path, std::string& why) override {
        calls.push_back("preview " + path);
        if (fail) why = "cannot";
        return !fail;
    }
    void view(const std::string& path) override { calls.push_back("view " + path); }
};

// Collects message-box text once installed with setMessageBoxSink.
struct Lines : platform::LogSink {
    std::vector<std::string> lines;
    void line(std::string_view t) override { lines.emplace_back(t); }
};

class ReportsObjTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        app.setHistory(&history);
        reports.setPrintSink(&sink);
        reports.setOutputDir(dir_);
        reports.getPrinters().add("Front Desk");
        reports.getPrinters().add("Vault");
    }
    static XQVRequest request(std::vector<std::string> params) {
        XQVRequest r;
        r.params.items = std::move(params);
        return r;
    }
    std::vector<std::string> logged() {
        std::vector<std::string> out;
        for (const std::string& l : history.lines())
            out.push_back(l.substr(20));
        return out;
    }
    HistoryModel history;
    XAppObj app{ServiceFlavour::Reports, "2.1.0"};
    QVReportsObj reports{&app};
    RecordingSink sink;
};

// An object with no folder logs "<None>". A folder deleted after it was set logs two lines, the
// second with its path, so three lines in all.
TEST_F(ReportsObjTest, OutputFolderCheck) {
    EXPECT_TRUE(reports.checkOutputDir());
    QVReportsObj none(&app);
    EXPECT_FALSE(none.checkOutputDir());
    EXPECT_EQ(logged(), std::vector<std::string>{M + " Output Directory: <None>"});

    fs::create_directory(path("gone"));
    reports.setOutputDir(path("gone"));
    fs::remove(path("gone"));
    EXPECT_FALSE(reports.checkOutputDir());
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], M + " Output Directory not found:");
    EXPECT_EQ(lines[2], M + " " + path("gone"));
}

TEST_F(ReportsObjTest, SettingsAndRequestLines) {
    XECUtil store(path("S.XEC"), "<Default>");
    app.setStore(&store);
    QVReportsObj empty(&app);
    empty.setOutputPDFs(true);
    // Keys are written even with no folder set: OutputDir as an empty string, plus both flags.
    empty.saveSettings(); // all three keys, even without a folder
    EXPECT_TRUE(store.hasEntry("OutputDir", 'S'));
    EXPECT_EQ(store.readString("OutputDir", "x"), "");
    EXPECT_TRUE(store.readBool("OutputPDFs", false));
    EXPECT_TRUE(store.hasEntry("OutputTIFs", 'B'));

    // A local struct with only getTitle and getFileName is enough for logReportRequest.
    struct Report {
        std::string getTitle() const { return "Boarding"; }
        std::string getFileName() const { return "LN100.PDF"; }
    };
    reports.logReportRequest(Report{});
    EXPECT_EQ(logged(),
              (std::vector<std::string>{" Report Title...: Boarding", " Report FileName: LN100.PDF"}));
}

TEST_F(ReportsObjTest, PrintGoesToTheNamedPrinterWithTheWrittenFile) {
    struct Case {
        std::vector<std::string> params;
        std::vector<std::string> calls;
    };
    const std::string file = path("LN100.PDF");
    // The third parameter names the printer: "Default" prints with an empty name, and only an
    // exact name selects a printer. A name with another case, an unknown or empty name, or no
    // third parameter prints nothing and logs nothing. The printed path is the output folder plus
    // the file name argument, not the second parameter.
    const Case cases[] = {
        {{"BRD", "ln100", "Default"}, {"print [] " + file}},
        {{"BRD", "ln100", "Vault"}, {"print [Vault] " + file}},
        {{"BRD", "ln100", "vault"}, {}}, // names match exactly
        {{"BRD", "ln100", "Lobby"}, {}},
        {{"BRD", "ln100", ""}, {}},
        {{"BRD", "ln100"}, {}},
    };
    for (const Case& c : cases) {
        sink.calls.clear();
        reports.printReportFile(request(c.params), "LN100.PDF");
        EXPECT_EQ(sink.calls, c.calls) << c.params.size();
    }
    EXPECT_TRUE(logged().empty());
}

TEST_F(ReportsObjTest, PrintFailuresAndForeignNamesAreLogged) {
    sink.fail = true;
    reports.printReportFile(request({"BRD", "a", "Vault"}), "A.PDF");
    EXPECT_EQ(logged().back(), M + "Print failed: paper jam");

    sink.fail = false;
    sink.calls.clear();
    // Names with a parent or folder part, "..", and the empty name are refused before the sink is
    // called. 27 characters cover the mark plus "Report file name refused: ".
    for (const char* name : {"../A.PDF", "sub/A.PDF", "..", ""}) {
        reports.printReportFile(request({"BRD", name, "Vault"}), name);
        EXPECT_EQ(logged().back().substr(0, 27), M + "Report file name refused: ") << name;
    }
    EXPECT_TRUE(sink.calls.empty());

    // With no sink, the failure is logged instead.
    reports.setPrintSink(nullptr);
    reports.printReportFile(request({"BRD", "a", "Default"}), "A.PDF");
    EXPECT_EQ(logged().back(), M + "printing not available");
}

TEST_F(ReportsObjTest, ShowOnlyInDebugModePdfViewerOrPreview) {
    // The request's second parameter is not used for the file. The third parameter must exist,
    // even when empty.
    const auto show = [&](const std::string& name) {
        sink.calls.clear();
        reports.showReportFile(request({"BRD", "ignored", ""}), name);
        return sink.calls;
    };
    reports.setOutputPDFs(true);
    EXPECT_TRUE(show("LN1.TIF").empty()); // debug flag off
    app.setDebugFlag(true);
    // In debug mode with PDF output, the extension is replaced, or added when missing, by ".PDF",
    // and the viewer is called. Without PDF output, the given file is previewed.
    EXPECT_EQ(show("LN1.TIF"), std::vector<std::string>{"view " + path("LN1.PDF")});
    EXPECT_EQ(show("LN1"), std::vector<std::string>{"view " + path("LN1.PDF")});
    reports.setOutputPDFs(false);
    EXPECT_EQ(show("LN1.TIF"), std::vector<std::string>{"preview " + path("LN1.TIF")});
    sink.calls.clear();
    reports.showReportFile(request({"BRD", "LN1"}), "LN1.TIF"); // too few parameters
    EXPECT_TRUE(sink.calls.empty());

    // A failed preview puts up a message box. The sink is reset afterwards, so later tests do not
    // write into this local.
    Lines box;
    platform::setMessageBoxSink(&box);
    sink.fail = true;
    show("LN1.TIF");
    platform::setMessageBoxSink(nullptr);
    EXPECT_EQ(box.lines, std::vector<std::string>{"Error previewing file:\n\n" + path("LN1.TIF") +
                                                  "\n\nTry re-creating the report"});
}

TEST_F(ReportsObjTest, LpSinkRunsTheProgramWithAnArgumentVector) {
    // A stand-in for lp that writes its arguments, one a line.
    const std::string args = path("args.txt");
    const std::string lp = path("fake-lp");
    {
        std::ofstream s(lp);
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << args << "'\n"
          << "[ \"$2\" = Broken ] && exit 3\nexit 0\n";
    }
    fs::permissions(lp, fs::perms::owner_all);
    // A name with a space, a semicolon and a command substitution. No "x" file appearing shows it
    // reached the program as one argument, not through a shell.
    const std::string odd = path("a b;$(touch x).PDF");

    // The second argument enables printing. A named printer is passed as "-d" followed by the
    // name, and an empty name passes only the path.
    LpPrintSink sink(&app, true, lp);
    std::string why;
    EXPECT_TRUE(sink.print("Vault", odd, why)) << why;
    EXPECT_EQ(readFile(args), "-d\nVault\n" + odd + "\n");
    EXPECT_TRUE(sink.print("", odd, why));
    EXPECT_EQ(readFile(args), odd + "\n");
    EXPECT_FALSE(fs::exists(path("x")));
    EXPECT_FALSE(sink.print("Broken", odd, why));
    EXPECT_EQ(why, "Print failed: " + lp + " exited with status 3");

    LpPrintSink missing(&app, true, path("no-such-lp"));
    EXPECT_FALSE(missing.print("", odd, why));
    EXPECT_NE(why.find("not started"), std::string::npos) << why;

    LpPrintSink unconfigured(&app, false, lp);
    EXPECT_FALSE(unconfigured.print("", odd, why));
    EXPECT_EQ(why, "printing not available");

    // Preview and viewer are log lines.
    std::ofstream(path("R.PDF")) << "x";
    EXPECT_TRUE(sink.preview(path("R.PDF"), why));
    // A preview succeeds only for an existing file. Only the successful preview and the viewer
    // write to the history, as the two-line count shows.
    EXPECT_FALSE(sink.preview(path("none.PDF"), why));
    sink.view(path("R.PDF"));
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Report Preview: " + path("R.PDF"));
    EXPECT_EQ(lines[1], "Report Viewer: " + path("R.PDF"));
}

} // namespace
