// The report request: file-name rule, dump file, the output record and its PDF,
// page-stream and TIFF documents, and the file road.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/page/PageStream.h"
#include "reports/core/Reprequest.h"
#include "test_core_fixtures.h"

using namespace qv::reports;

using qvtest::miniLogLines;
using qvtest::readFile;
using qvtest::WorkFolder;
using qvtest::writeFile;

namespace {

// Runs an outside checker; returns its exit status and what it printed.
std::pair<int, std::string> runTool(const std::string& command) {
    // The command's error output is sent into the same pipe, so whatever the tool prints on either
    // stream lands in one text. A failed popen, or a child that did not exit normally, gives -1.
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, out};
    std::array<char, 4096> chunk{};
    size_t n;
    // fread returns 0 at the end of the tool's output, which ends the loop. Each pass appends only
    // the n bytes it actually read.
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        out.append(chunk.data(), n);
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Each page gets a default font, one text numbered from 1 and one horizontal line. So page 3 of
// the default text reads "Loan report page 3", which the checker test later searches for.
platform::MemoryStream pageStream(int pages, const std::string& text = "Loan report page") {
    platform::Document doc;
    doc.title = "Rep Title";
    for (int i = 1; i <= pages; ++i) {
        platform::Page page;
        page.ops.push_back(platform::op::SetFont{});
        page.ops.push_back(platform::op::Text{1.0, 1.0, text + " " + std::to_string(i)});
        page.ops.push_back(platform::op::Line{1.0, 1.5, 7.5, 1.5});
        doc.pages.push_back(std::move(page));
    }
    platform::MemoryStream stream;
    platform::writePageStream(doc, stream);
    return stream;
}

struct Record {
    std::string name;
    std::string document;
    // The whole record length, which is the byte count the entry point is expected to return.
    size_t size = 0;
};

// Splits one output record; fails the test on a damaged one.
Record parseRecord(const char* buffer) {
    Record r;
    // Layout read here: two decimal digits of name length, the name, eight decimal digits of
    // document length, then the document. For name "p" and a 40-byte document, size is 2 + 1 + 8 +
    // 40 = 51. A damaged header makes stoi or stoul throw, and gtest reports that as a failure.
    int nameLength = std::stoi(std::string(buffer, 2));
    r.name.assign(buffer + 2, nameLength);
    std::string docDigits(buffer + 2 + nameLength, 8);
    size_t docLength = std::stoul(docDigits);
    r.document.assign(buffer + 2 + nameLength + 8, docLength);
    r.size = 2 + nameLength + 8 + docLength;
    return r;
}

} // namespace

// The cases show the rule. A name of four characters or fewer, empty included, is kept as given.
// Otherwise a final dot with three characters is replaced by the upper-case extension ("abc.pdf"
// to "abc.TIF"), and anything else gets it appended ("REPORT.ab" to "REPORT.ab.PDF"). Only the
// last extension is touched ("x.tif.pdf").
TEST(RepRequest, OutputFileNameGetsTheExtensionOfTheFlags) {
    struct Case {
        const char* given;
        bool tif;
        const char* want;
    };
    const Case cases[] = {
        {"REPORT.txt", false, "REPORT.PDF"},
        {"REPORT.txt", true, "REPORT.TIF"},
        {"REPORT", false, "REPORT.PDF"},
        {"REPORT", true, "REPORT.TIF"},
        {"REPORT.ab", false, "REPORT.ab.PDF"},
        {"A.PD", false, "A.PD"},
        {"A.PD", true, "A.PD"},
        {"abc.pdf", false, "abc.PDF"},
        {"abc.pdf", true, "abc.TIF"},
        {"ABCDE", true, "ABCDE.TIF"},
        {"", false, ""},
        {"x.tif.pdf", false, "x.tif.PDF"},
    };
    for (const Case& c : cases) {
        RepRequest request;
        // The PDF flag is on in every case, so the TIF flag alone decides the extension, as the
        // paired rows show.
        request.fillFromDLLStrs("T", "Title", c.given, "", true, c.tif);
        EXPECT_EQ(request.getFileName(), c.want) << c.given << (c.tif ? " tif" : " pdf");
    }
}

TEST(RepRequest, FillKeepsOneDataItemAndLaterFlagsLeaveTheName) {
    // A fresh request starts with letter paper, PDF output on, TIF output off and work files set
    // for deletion.
    RepRequest request;
    EXPECT_EQ(request.getPaperName(), "LETTER");
    EXPECT_TRUE(request.getOutputPDF());
    EXPECT_FALSE(request.getOutputTIF());
    EXPECT_TRUE(request.getDeleteWorkFiles());
    request.fillFromDLLStrs("PrintMRS", "Title", "abc.pdf", "", true, false);
    // An empty data string still yields exactly one data item, itself empty.
    ASSERT_EQ(request.getData().count(), 1);
    EXPECT_EQ(request.getData().items[0], "");
    // Setting the flags after a fill leaves the derived name as it was. Only the next fill derives
    // it again, here giving the TIF extension.
    request.setOutputTIF(true);
    request.setOutputPDF(false);
    EXPECT_EQ(request.getFileName(), "abc.PDF");
    // A second fill replaces the data items rather than adding to them.
    request.fillFromDLLStrs("PrintMRS", "Title", "abc.pdf", "second", false, true);
    EXPECT_EQ(request.getData().items, std::vector<std::string>{"second"});
    EXPECT_EQ(request.getFileName(), "abc.TIF");
}

TEST(RepRequest, SaveToFileWritesPrivateLines) {
    WorkFolder work;
    // The existing file is longer than what is saved, so the expectation proves it is cut. Its
    // 0644 mode proves the saved file ends up 0600 rather than keeping the old mode.
    writeFile("old.TXT", "old content that is longer than the new one");
    ::chmod("old.TXT", 0644);
    RepRequest request;
    request.fillFromDLLStrs("PrintBDS", "My Title", "outfile",
                            "<>X<>\x1C"
                            "a\x18"
                            "b\x1D",
                            true, false);
    request.saveToFile("old.TXT");
    // Four lines, each ending in CRLF: entry name, title, derived file name, then the data with
    // its control bytes unchanged.
    EXPECT_EQ(readFile("old.TXT"), "PrintBDS\r\nMy Title\r\noutfile.PDF\r\n<>X<>\x1C"
                                   "a\x18"
                                   "b\x1D\r\n");
    struct stat st {};
    ASSERT_EQ(::stat("old.TXT", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A folder that does not exist raises no exception; the failure shows as one line on standard
    // output.
    testing::internal::CaptureStdout();
    request.saveToFile("no/such/folder/SavedReq.TXT");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "*** QVReports.DLL: Cannot create file no/such/folder/SavedReq.TXT\n");
}

TEST(OutputRecord, LayoutOfNameAndDocumentLengths) {
    struct Case {
        const char* what;
        size_t nameLength, documentLength, room;
        std::string head; // expected first bytes up to the document
        size_t count;     // expected byte count (0: no record)
        bool err;
        bool logged; // an over-long document alone is no failure worth a line
    };
    // From the cases below, 2 + 91 + 8 + limit equals full, so the buffer holds exactly a
    // 91-character name with a document at the limit.
    const size_t full = RepRequest::kDllBufSize;
    const size_t limit = RepRequest::kMaxDocumentSize;
    // An over-long document becomes the three bytes "Err" with length 00000003; for a 10-character
    // name that is 2 + 10 + 8 + 3 = 23 bytes. A name over 99 characters is cut to 99 and gets
    // "Err" (2 + 99 + 8 + 3 = 112). With room 20, a 4-character name fits only "Err" (17 bytes).
    // With room 16 even that fails, and nothing is written.
    const Case cases[] = {
        {"one-char name, five bytes", 1, 5, full, "01N00000005", 16, false, false},
        {"empty name", 0, 3, full, "0000000003", 13, false, false},
        {"empty document", 7, 0, full, "07NNNNNNN00000000", 17, false, false},
        {"document at the limit", 10, limit, full, "10NNNNNNNNNN07999900", 20 + limit, false, false},
        {"document over the limit", 10, limit + 1, full, "10NNNNNNNNNN00000003", 23, true, false},
        {"name of 99", 99, 5, full, "99" + std::string(99, 'N') + "00000005", 114, false, false},
        {"name of 100 is cut and gets Err", 100, 5, full, "99" + std::string(99, 'N') + "00000003", 112, true,
         true},
        {"largest name that fits with a full document", 91, limit, full,
         "91" + std::string(91, 'N') + "07999900", full, false, false},
        {"one byte more gives Err", 92, limit, full, "92" + std::string(92, 'N') + "00000003", 105, true,
         true},
        {"room for Err only", 4, 50, 20, "04NNNN00000003", 17, true, true},
        {"no room even for Err", 4, 50, 16, "", 0, true, true},
    };
    // Sixteen spare bytes past the largest room let the '#' check below catch a write one byte
    // beyond the record.
    std::vector<char> buffer(full + 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh work folder for each case, so the mini-log read next holds only this case's
        // lines.
        WorkFolder work;
        std::fill(buffer.begin(), buffer.end(), '#');
        std::string name(c.nameLength, 'N');
        std::vector<uint8_t> doc(c.documentLength, 'd');
        int count = RepRequest::writeOutputRecord(buffer.data(), c.room, name, doc.data(), doc.size());
        ASSERT_EQ(static_cast<size_t>(count), c.count);
        EXPECT_EQ(!miniLogLines().empty(), c.logged);
        // A count of zero must leave even the first byte untouched.
        if (c.count == 0) {
            EXPECT_EQ(buffer[0], '#');
            continue;
        }
        EXPECT_EQ(std::string(buffer.data(), c.head.size()), c.head);
        const char* docStart = buffer.data() + c.head.size();
        if (c.err) {
            EXPECT_EQ(std::string(docStart, 3), "Err");
        } else {
            EXPECT_TRUE(
                std::all_of(docStart, docStart + c.documentLength, [](char ch) { return ch == 'd'; }));
        }
        EXPECT_EQ(buffer[c.count], '#'); // bytes behind the record stay as they were
    }
}

TEST(OutputRecord, PageStreamPassesThroughByteForByte) {
    platform::MemoryStream pages = pageStream(2);
    // Moving the position shows the request reads the whole stream, not from where it stands.
    pages.seek(5); // wherever the writer left it
    std::vector<char> buffer(RepRequest::kDllBufSize);
    {
        RepRequest request;
        // Both flags off: the record carries the page stream bytes themselves.
        request.fillFromDLLStrs("PrintMRS", "T", "p", "", false, false);
        int count = request.fillDLLBufFromStream(buffer.data(), &pages);
        Record r = parseRecord(buffer.data());
        EXPECT_EQ(r.name, "p"); // four characters or fewer: no extension forced
        EXPECT_EQ(static_cast<size_t>(count), r.size);
        EXPECT_EQ(r.document, std::string(pages.bytes().begin(), pages.bytes().end()));
        EXPECT_EQ(request.getOutputStream(), nullptr);
    }
    // The request let go of the caller's stream: it is still whole and usable here.
    EXPECT_EQ(platform::readPageStream(pages.data(), pages.bytes().size()).pages.size(), 2u);
}

TEST(OutputRecord, PdfDocumentPassesOutsideCheckers) {
    WorkFolder work;
    platform::MemoryStream pages = pageStream(3);
    std::vector<char> buffer(RepRequest::kDllBufSize);
    RepRequest request;
    // PDF flag on: "loanrep.txt" becomes "loanrep.PDF", and the document is a PDF built from the
    // three pages.
    request.fillFromDLLStrs("PrintMRS", "T", "loanrep.txt", "", true, false);
    int count = request.fillDLLBufFromStream(buffer.data(), &pages);
    Record r = parseRecord(buffer.data());
    EXPECT_EQ(r.name, "loanrep.PDF");
    EXPECT_EQ(static_cast<size_t>(count), r.size);
    // The request neither takes ownership of the caller's stream nor keeps a pointer to it.
    EXPECT_FALSE(request.ownsOutputStream());
    EXPECT_EQ(request.getOutputStream(), nullptr);
    ASSERT_TRUE(r.document.starts_with("%PDF-"));
    writeFile("out.pdf", r.document);

    // qpdf checks the PDF structure, pdfinfo the metadata and page count, and pdftotext that the
    // last page's text survived.
    auto [checkStatus, checkOut] = runTool("qpdf --check out.pdf");
    EXPECT_EQ(checkStatus, 0) << checkOut;
    auto [infoStatus, info] = runTool("pdfinfo out.pdf");
    ASSERT_EQ(infoStatus, 0) << info;
    EXPECT_NE(info.find("Creator:         Vantrel QVReports\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Producer:        Vantrel Corporation\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          Vantrel Corporation\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    auto [textStatus, text] = runTool("pdftotext -raw out.pdf -");
    EXPECT_NE(text.find("Loan report page 3"), std::string::npos) << text;
}

TEST(OutputRecord, DamagedPageStreamWritesNoRecordAndFailsToTheCaller) {
    platform::MemoryStream pages = pageStream(1);
    // Half a page stream cannot be read back, so the call must throw.
    pages.truncate(pages.size() / 2);
    std::vector<char> buffer(64, '#');
    RepRequest request;
    request.fillFromDLLStrs("PrintMRS", "T", "x.pdf", "", true, false);
    // The room passed matches the 64-byte buffer. The first byte staying '#' below proves nothing
    // was written before the throw.
    EXPECT_ANY_THROW(request.fillDLLBufFromStream(buffer.data(), &pages, buffer.size()));
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(request.getOutputStream(), nullptr);
}

TEST(RenderToFile, PdfTakesTheNameWithItsOwnExtension) {
    WorkFolder work;
    platform::MemoryStream pages = pageStream(1);
    RepRequest request;
    // The path handed to renderToFile is used, not the name from the fill, with its extension
    // replaced by PDF.
    request.fillFromDLLStrs("PrintMRS", "T", "rep.tif", "", true, false);
    EXPECT_TRUE(request.renderToFile(&pages, "rep.TIF"));
    EXPECT_TRUE(std::filesystem::exists("rep.PDF"));
    EXPECT_FALSE(std::filesystem::exists("rep.TIF"));
    EXPECT_EQ(runTool("qpdf --check rep.PDF").first, 0);
    // A path of four characters or fewer is used as it stands.
    EXPECT_TRUE(request.renderToFile(&pages, "a.b"));
    EXPECT_EQ(runTool("qpdf --check a.b").first, 0);
    EXPECT_EQ(request.getOutputStream(), nullptr);
    // Both flags off: the report class already wrote its page stream; nothing happens.
    request.setOutputPDF(false);
    // It returns true even though no file is written.
    EXPECT_TRUE(request.renderToFile(&pages, "none.PDF"));
    EXPECT_FALSE(std::filesystem::exists("none.PDF"));
}

TEST(OutputRecord, TiffRoadCarriesTheMultiPageTiffOrNothing) {
    WorkFolder work;
    std::vector<char> buffer(RepRequest::kDllBufSize);
    {
        // Both flags on: the TIFF wins.
        platform::MemoryStream pages = pageStream(2);
        RepRequest request;
        // Both flags on, so the name takes the TIF extension. Standard output is captured to keep
        // conversion messages out of the test log.
        request.fillFromDLLStrs("PrintMRS", "T", "twopage.pdf", "", true, true);
        testing::internal::CaptureStdout();
        int count = request.fillDLLBufFromStream(buffer.data(), &pages);
        testing::internal::GetCapturedStdout();
        Record r = parseRecord(buffer.data());
        EXPECT_EQ(r.name, "twopage.TIF");
        EXPECT_EQ(static_cast<size_t>(count), r.size);
        EXPECT_FALSE(request.ownsOutputStream());
        writeFile("out.tif", r.document);
        auto [status, info] = runTool("tiffinfo out.tif");
        EXPECT_EQ(status, 0) << info;
        // tiffinfo prints one directory heading per image, so two headings means one image per
        // page.
        size_t directories = 0;
        // at is advanced by one after each match so the next find starts past it; otherwise it
        // would return the same offset forever.
        for (size_t at = 0; (at = info.find("TIFF Directory at offset", at)) != std::string::npos; ++at)
            ++directories;
        EXPECT_EQ(directories, 2u) << info;
        EXPECT_NE(info.find("CCITT Group 4"), std::string::npos) << info;
        EXPECT_NE(info.find("Resolution: 200, 200 pixels/inch"), std::string::npos) << info;
        // The work files of the conversion are gone.
        EXPECT_TRUE(std::filesystem::is_empty("dll")) << "work files left in ./dll";
    }
    {
        // A conversion that finds no page gives an empty document, still as a record.
        platform::MemoryStream pages = pageStream(1);
        // Ten bytes hold no readable page. Unlike the damaged stream on the page-stream road, this
        // road does not throw.
        pages.truncate(10);
        RepRequest request;
        request.fillFromDLLStrs("PrintMRS", "T", "broken.pdf", "", false, true);
        testing::internal::CaptureStdout();
        int count = request.fillDLLBufFromStream(buffer.data(), &pages);
        testing::internal::GetCapturedStdout();
        // 10 is the length of "broken.TIF", and the eight zeros are the empty document's length.
        EXPECT_EQ(std::string(buffer.data(), count), "10broken.TIF00000000");
    }
}
