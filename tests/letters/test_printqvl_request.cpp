// The letters request and the engine's log lines.
#include <algorithm>
#include <set>

#include "platform/vcl/Messages.h"
#include "test_printqvl_support.h"

using namespace qvltest;

// With force on, a name's ending is replaced by ".PDF", as in "Batch.XRP" to "Batch.PDF". A name
// with no dot is shortened the way the table shows, as in "Letters" to "Let.PDF". "A.PD" and the
// empty name stay as they are, and without force the name is kept whole.
TEST(PrintQvlRequest, FileNameWithForcedPdfExtension) {
    struct Case {
        const char* name;
        bool force;
        const char* stored;
    };
    const Case cases[] = {
        {"Batch.XRP", true, "Batch.PDF"},
        {"Letters", true, "Let.PDF"},
        {"A.PD", true, "A.PD"},
        {"Batch.XRP", false, "Batch.XRP"},
        {"", true, ""},
        {"ABCDE", true, "A.PDF"},
    };
    for (const Case& c : cases) {
        qv::letters::RepRequest req;
        // Each case, the empty name included, expects setFileName to return true.
        EXPECT_TRUE(req.setFileName(c.name, c.force));
        EXPECT_EQ(req.getFileName(), c.stored) << c.name;
    }
}

// Only a text framed by \x1E and \x1F counts as a list; its items are split at "\x05 ". Each map
// item is kept whole with its \x1C and \x1D frame, "!!_blank" gives one empty line, and any other
// text gives no lines.
TEST(PrintQvlRequest, FillFromTheCallersTexts) {
    struct Case {
        const char* data;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\x1E!!_blank\x1F", {""}},
        {"\x1E\x1C"
         "a\x18"
         "1\x1D\x05 \x1C"
         "b\x18"
         "2\x1D\x1F",
         {"\x1C"
          "a\x18"
          "1\x1D",
          "\x1C"
          "b\x18"
          "2\x1D"}},
        {"not a list", {}},
    };
    for (const Case& c : cases) {
        qv::letters::RepRequest req;
        // The last argument forces PDF, so "Out.XRP" is stored as "Out.PDF"; these texts carry no
        // printer, so the printer name stays empty.
        req.fillFromDLLStrs("Title", "Out.XRP", c.data, "/tpl", true);
        EXPECT_EQ(req.letterLines.items, c.lines) << c.data;
        EXPECT_EQ(req.getTitle(), "Title");
        EXPECT_EQ(req.getFileName(), "Out.PDF");
        EXPECT_EQ(req.getTemplateFolder(), "/tpl");
        EXPECT_EQ(req.getPrinterName(), "");
    }
    qv::letters::RepRequest req;
    // Null texts must leave an empty name and no lines, not fail.
    req.fillFromDLLStrs(nullptr, nullptr, nullptr, nullptr, false); // a native caller's null texts
    EXPECT_EQ(req.getFileName(), "");
    EXPECT_TRUE(req.letterLines.items.empty());
}

TEST(PrintQvlLog, FailureReportsGoToEverySinkAndTheTemplateLinesLetTheHostBreathe) {
    TempDir dir;
    dir.write("T.QLT", "TEXT=a\nTEXT=b\nTEXT=c\n");
    dir.write("Hello.QLT", "TEXT=hi\n");
    int pumped = 0;
    // Template T has three TEXT lines, so the hook must be called at least three times while it is
    // read.
    platform::setProcessMessagesHook([&] { ++pumped; });
    JobRun r = runLetters(dir.path, letterData({{{"QVLTemplateName", "T"}}, {{"QVLTemplateName", "Gone"}}}));
    // Clears the hook before `pumped` goes out of scope, because the lambda holds a reference to
    // it.
    platform::setProcessMessagesHook({});
    EXPECT_GE(pumped, 3);

    // Missing template: the four-line report in the host list, the mini log and
    // standard output (failure reports always echo).
    const std::string path = dir.file("Gone.QLT");
    const std::vector<std::string> report = {"PrintQVL: Template file not found", "Except..: '" + path + "'",
                                             "Method..: readQLTFileLines", "Calling.: FileExists"};
    // std::search matches only when the four report lines appear together and in this order.
    auto at = std::search(r.log.lines.begin(), r.log.lines.end(), report.begin(), report.end());
    EXPECT_NE(at, r.log.lines.end());
    std::string joined;
    for (const auto& l : report)
        joined += l + "\n";
    EXPECT_NE(r.out.find(joined), std::string::npos) << r.out;
    const std::string& miniLog = r.miniLog;
    for (const auto& l : report)
        EXPECT_NE(miniLog.find(" " + l + "\r\n"), std::string::npos) << l;
    EXPECT_NE(miniLog.find(" *** Making buffer PDFs\r\n"), std::string::npos);

    // Without Testing the info and detail lines stay off standard output.
    EXPECT_EQ(r.out.find("fullQLTFileName="), std::string::npos);
    RunOptions opt;
    opt.echo = true;
    // echo turns on setTesting, so info and detail lines reach standard output. A letter with only
    // anAppId falls back to the default template, Hello.
    r = runLetters(dir.path, letterData({{{"anAppId", "A9"}}}), opt);
    EXPECT_NE(r.out.find("(No Template specified - using default appID=A9i=0)\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" Count template 0 A9: Hello\n fullQLTFileName=" + dir.file("Hello.QLT") + "\n"),
              std::string::npos);
    // The host list gets "pos=0" where standard output gets "i=0", so each form is checked on its
    // own sink.
    EXPECT_TRUE(r.log.has("PrintQVL: (No Template specified - using default appID=A9pos=0)"));
}

TEST(PrintQvlLog, MiniLogFileWhateverTheCallerHandsIn) {
    enum class Given { Nothing, UnnamedLog, NullLog };
    struct Case {
        Given given;
        const char* file; // where the lines land, relative to the current folder
    };
    const Case cases[] = {
        {Given::Nothing, "QVLettersDLL.LOG"},
        {Given::UnnamedLog, "dll/QVLettersDLL.LOG"},
        {Given::NullLog, nullptr}, // no mini log at all: the other sinks still get the lines
    };
    // The loop changes the current folder, so the starting one is saved and restored at the end of
    // each pass, before `cwd` removes its folder.
    const fs::path before = fs::current_path();
    for (const Case& c : cases) {
        TempDir cwd;
        fs::current_path(cwd.path);
        XMiniLog unnamed;
        std::vector<std::string> host;
        {
            // The engine is destroyed inside this block, so it has finished with the log before
            // the files are checked.
            PrintQVL engine;
            if (c.given == Given::UnnamedLog) engine.setMiniLog(&unnamed);
            if (c.given == Given::NullLog) engine.setMiniLog(nullptr);
            engine.hostLogList = &host;
            engine.request.fillFromDLLStrs("t", "L.PDF", letterData({{{"QVLTemplateName", "Gone"}}}).c_str(),
                                           cwd.path.c_str(), false);
            std::vector<char> buffer(1000);
            testing::internal::CaptureStdout();
            EXPECT_EQ(engine.processDLLPrintQVLRequest(buffer.data(), 1000), 1);
            testing::internal::GetCapturedStdout();
        }
        fs::current_path(before);
        EXPECT_NE(std::find(host.begin(), host.end(), "PrintQVL: Template file not found"), host.end());
        for (const char* file : {"QVLettersDLL.LOG", "dll/QVLettersDLL.LOG"}) {
            // A case may expect at most one of the two files; NullLog expects neither.
            const bool expected = c.file && std::string(c.file) == file;
            EXPECT_EQ(fs::exists(cwd.file(file)), expected) << file;
            if (expected) {
                EXPECT_NE(readFile(cwd.file(file)).find(" PrintQVL: Template file not found\r\n"),
                          std::string::npos);
            }
        }
    }
}

TEST(PrintQvlCommands, OneTableForNamesHandlersAndReference) {
    std::set<std::string> names;
    size_t referenceRows = 0;
    // Rows with a syntax are counted as reference rows. Rows with no name exist only for the
    // reference and must have no handler.
    for (const PrintQVL::Command& c : PrintQVL::commands) {
        if (c.syntax) ++referenceRows;
        if (!c.name) {
            EXPECT_EQ(c.run, nullptr) << c.syntax; // a row of the reference only
            continue;
        }
        EXPECT_NE(c.run, nullptr) << c.name;
        EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
        // findCommand must return the address of the row in the table itself, not a copy of it.
        EXPECT_EQ(PrintQVL::findCommand(c.name), &c) << c.name;
        // Only these run inside a block whose condition skips its lines.
        const bool always = std::set<std::string>{"INCLUDE", "TEXTFLDELSE", "TEXTFLDEND"}.count(c.name) > 0;
        EXPECT_EQ(c.gate == PrintQVL::Gate::Always, always) << c.name;
    }
    // These two counts fix the size of the table, so adding or removing a row means changing them.
    EXPECT_EQ(referenceRows, 83u);
    EXPECT_EQ(names.size(), 81u);
    // A lowercase name and the empty name must find nothing.
    EXPECT_EQ(PrintQVL::findCommand("text"), nullptr);
    EXPECT_EQ(PrintQVL::findCommand(""), nullptr);
}
