// The letter print job end to end: counting per paper size, the records in the
// buffer, the size limits, the per-letter PDF files and the documents as outside
// tools read them.
#include "platform/image/Bitmap.h"
#include "test_printqvl_support.h"

using namespace qvltest;

namespace {

const char* const kShort = "TEXT=Short letter for [FirstName]\n";
const char* const kLegal = "PAPERSIZE=LEGAL\nTEXT=Legal letter for [FirstName]\n";

std::string tool(const std::string& cmd) {
    return capture(cmd + " 2>&1");
}

// The value of one "Name:   value" line of pdfinfo.
std::string infoField(const std::string& info, const std::string& name) {
    std::istringstream in(info);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0) return line.substr(line.find_first_not_of(' ', name.size() + 1));
    return {};
}

// A letter long enough that the replacement page is the smaller document.
std::string longTemplate() {
    std::string t;
    for (int i = 0; i < 40; ++i)
        t += "TEXT=Line " + std::to_string(i) + " of a long letter for [FirstName]\n";
    return t;
}

} // namespace

TEST(PrintQvlJob, OneRecordPerPaperSizeLetterFirst) {
    TempDir dir;
    dir.write("Short.QLT", kShort);
    dir.write("Legal.QLT", kLegal);
    const std::string data = letterData({{{"QVLTemplateName", "Legal"}, {"FirstName", "Ann"}},
                                         {{"QVLTemplateName", "Short"}, {"FirstName", "Bo"}},
                                         {{"QVLTemplateName", "Short"}, {"FirstName", "Cy"}}});
    RunOptions opt;
    opt.echo = true;
    const JobRun r = runLetters(dir.path, data, opt);

    ASSERT_TRUE(r.wellFormed);
    EXPECT_EQ(r.buffer[0], '2');
    EXPECT_EQ(r.result, static_cast<int>(r.buffer.size()));
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0].name, "Letters.PDF");
    EXPECT_EQ(r.records[1].name, "LettersLGL.XRP");

    const platform::Document letter = document(r.records[0]);
    ASSERT_EQ(letter.pages.size(), 2u); // each letter after the first on a new page
    EXPECT_EQ(letter.title, "Letters");
    EXPECT_EQ(pageText(letter.pages[0]), "Short letter for Bo");
    EXPECT_EQ(pageText(letter.pages[1]), "Short letter for Cy");
    EXPECT_DOUBLE_EQ(letter.pages[0].height, 11);

    // The LEGAL document is a whole stream of its own: nothing of the longer LETTER
    // document is left behind it.
    const platform::Document legal = document(r.records[1]);
    ASSERT_EQ(legal.pages.size(), 1u);
    EXPECT_DOUBLE_EQ(legal.pages[0].height, 14);
    EXPECT_EQ(pageText(legal.pages[0]), "Legal letter for Ann");

    EXPECT_NE(r.out.find(" numLetterSizeTemplates=2\n"), std::string::npos);
    EXPECT_NE(r.out.find(" numLegalSizeTemplates =1\n"), std::string::npos);
    EXPECT_NE(r.out.find("QVLetters data size=3\n"), std::string::npos);
    EXPECT_NE(r.out.find("QVLetters errors: 0\n"), std::string::npos);
    for (const char* line : {"*** Making buffer PDFs", " buffer LETTER PDFs", " buffer LEGAL PDFs"})
        EXPECT_TRUE(r.log.has(line)) << line;
}

TEST(PrintQvlJob, RecordNames) {
    struct Case {
        std::string fileName;
        bool pdf;
        std::string letter, legal;
    };
    const Case cases[] = {
        {"Letters.PDF", true, "Letters.PDF", "LettersLGL.PDF"},
        {"Batch.XRP", true, "Batch.PDF", "BatchLGL.PDF"},
        {"Letters", true, "Let.PDF", "LetLGL.PDF"}, // the extension is forced even without one
        {"Abc", false, "Abc", "AbcLGL.XRP"},
        {"Letters.PDF", false, "Letters.PDF", "LettersLGL.XRP"},
        {"123456789012", false, "123456789012", "12345678LGL.XRP"},
    };
    TempDir dir;
    dir.write("Short.QLT", kShort);
    dir.write("Legal.QLT", kLegal);
    const std::string data = letterData({{{"QVLTemplateName", "Short"}}, {{"QVLTemplateName", "Legal"}}});
    for (const Case& c : cases) {
        RunOptions opt;
        opt.fileName = c.fileName;
        opt.pdf = c.pdf;
        const JobRun r = runLetters(dir.path, data, opt);
        ASSERT_TRUE(r.wellFormed) << c.fileName;
        ASSERT_EQ(r.records.size(), 2u) << c.fileName;
        EXPECT_EQ(r.records[0].name, c.letter);
        EXPECT_EQ(r.records[1].name, c.legal);
        // The header's length fields: two digits of name, eight of data.
        EXPECT_EQ(r.buffer.substr(1, 2), (c.letter.size() < 10 ? "0" : "") + std::to_string(c.letter.size()));
        char len[9];
        std::snprintf(len, sizeof len, "%08zu", r.records[0].data.size());
        EXPECT_EQ(r.buffer.substr(3 + c.letter.size(), 8), len);
    }
}

TEST(PrintQvlJob, PaperSizeComesFromTheFirstKeptLine) {
    struct Case {
        const char* firstLines;
        bool legal;
    };
    const Case cases[] = {
        {"PAPERSIZE=LEGAL\n", true},
        {"PAPERSIZE=LEGAL   \n", true},
        {"; note\n\n/* block\n*/\n  PAPERSIZE=LEGAL\n", true},
        {"papersize=LEGAL\n", false},
        {"#PAPERSIZE=LEGAL\n", false},
        {"PAPERSIZE = LEGAL\n", false},
        {"/* block\nPAPERSIZE=LEGAL\n*/\n", false},
        // Counted by the line inside the block: the letter prints in the LETTER pass
        // although the full read begins with the LEGAL line.
        {"/* Legal notice\nwritten 2009\n*/\nPAPERSIZE=LEGAL\n", false},
        {"TEXT=x\nPAPERSIZE=LEGAL\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("T.QLT", std::string(c.firstLines) + "TEXT=body\n");
        const JobRun r = runLetters(dir.path, letterData({{{"QVLTemplateName", "T"}}}));
        ASSERT_EQ(r.records.size(), 1u) << c.firstLines;
        EXPECT_EQ(r.records[0].name, c.legal ? "LettersLGL.XRP" : "Letters.PDF") << c.firstLines;
        EXPECT_NE(pageText(document(r.records[0]).pages.at(0)).find("body"), std::string::npos)
            << c.firstLines;
    }
}

TEST(PrintQvlJob, TemplatesThatCannotBeUsedGiveTheDigitZeroAlone) {
    TempDir dir;
    dir.write("Secret.QLT", kShort);
    const std::string inside = fs::path(dir.path).filename().string();
    // Missing templates, and names from the data that would reach outside the folder.
    for (const std::string& name :
         std::vector<std::string>{"Missing", "../" + inside + "/Secret", "sub/Secret", "c:Secret", "..",
                                  "..\\" + inside + "\\Secret"}) {
        const JobRun r = runLetters(dir.path, letterData({{{"QVLTemplateName", name}, {"anAppId", "A7"}}}));
        EXPECT_EQ(r.result, 1) << name;
        EXPECT_EQ(r.buffer, "0") << name;
        EXPECT_TRUE(r.log.has("PrintQVL: Template file not found")) << name;
        EXPECT_TRUE(r.log.has("PrintQVL: Count readQLTFileLines=false i=0")) << name;
    }
}

TEST(PrintQvlJob, TemplateNameMatchesTheFileWhateverItsCase) {
    TempDir dir;
    dir.write("Short.QLT", kShort);
    const JobRun r = runLetters(dir.path, letterData({{{"QVLTemplateName", "sHORT"}, {"FirstName", "Bo"}}}));
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(pageText(document(r.records[0]).pages[0]), "Short letter for Bo");
}

TEST(PrintQvlJob, CountsEachTemplateOnceAndUsesHelloWithoutAName) {
    TempDir dir;
    dir.write("A.QLT", kLegal);
    dir.write("B.QLT", kShort);
    dir.write("Hello.QLT", "TEXT=Hello [FirstName]\n");
    XMiniLog miniLog;
    PrintQVL engine;
    engine.setMiniLog(&miniLog);
    engine.request.fillFromDLLStrs("t", "L.PDF",
                                   letterData({{{"QVLTemplateName", "A"}},
                                               {{"QVLTemplateName", "B"}},
                                               {{"QVLTemplateName", "A"}},
                                               {{"FirstName", "Di"}}})
                                       .c_str(),
                                   dir.path.c_str(), false);
    std::vector<char> buffer(200000);
    testing::internal::CaptureStdout();
    engine.processDLLPrintQVLRequest(buffer.data(), static_cast<unsigned int>(buffer.size()));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(engine.getLegalSizeCount(), 2);
    EXPECT_EQ(engine.getLetterSizeCount(), 2);
    const XMap& counts = engine.getTplCountMap();
    EXPECT_EQ(counts.count(), 3);
    EXPECT_EQ(counts.get(dir.file("A.QLT")), "2");
    EXPECT_EQ(counts.get(dir.file("B.QLT")), "1");
    EXPECT_EQ(counts.get(dir.file("Hello.QLT")), "1");
}

TEST(PrintQvlJob, MissingTemplatePrintsItsPageAndTheLetterAfterItContinuesThere) {
    TempDir dir;
    dir.write("Short.QLT", kShort);
    const JobRun r = runLetters(dir.path, letterData({{{"QVLTemplateName", "Nope"}, {"anAppId", "A1"}},
                                                      {{"QVLTemplateName", "Short"}, {"FirstName", "Bo"}}}));
    ASSERT_EQ(r.records.size(), 1u);
    const platform::Document doc = document(r.records[0]);
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(pageText(doc.pages[0]), "");
    EXPECT_EQ(pageText(doc.pages[1]), "Template file not found: " + dir.file("Nope.QLT") +
                                          "|Data line: 1 App ID: A1|Short letter for Bo");
    EXPECT_NE(r.out.find("* QVLetters.DLL: Template not found: " + dir.file("Nope.QLT") +
                         "\n  Data line....: 1 App ID: A1\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("QVLetters errors: 1\n"), std::string::npos);
}

TEST(PrintQvlJob, DocumentTooBigForTheBufferIsReplacedAtTheLimit) {
    TempDir dir;
    dir.write("Short.QLT", longTemplate());
    const std::string data = letterData({{{"QVLTemplateName", "Short"}, {"FirstName", "Bo"}}});
    const JobRun full = runLetters(dir.path, data);
    ASSERT_EQ(full.records.size(), 1u);
    const size_t docSize = full.records[0].data.size();

    RunOptions opt;
    opt.bufferSize = static_cast<unsigned int>(docSize + 100); // exactly the document plus 100
    const JobRun fits = runLetters(dir.path, data, opt);
    ASSERT_EQ(fits.records.size(), 1u);
    EXPECT_EQ(fits.records[0].data, full.records[0].data);

    // One byte less: the replacement page, under the same name, tells both sizes.
    opt.bufferSize = static_cast<unsigned int>(docSize + 99);
    const JobRun big = runLetters(dir.path, data, opt);
    ASSERT_TRUE(big.wellFormed);
    ASSERT_EQ(big.records.size(), 1u);
    EXPECT_EQ(big.records[0].name, "Letters.PDF");
    const platform::Document doc = document(big.records[0]);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(pageText(doc.pages[0]),
              "Too many letters to print at once.|Select fewer letters to print and try "
              "again.|(dllLetSize=" +
                  std::to_string(docSize) + ", dllBufSize=" + std::to_string(docSize + 99) + ")|Letters.PDF");
    EXPECT_NE(big.out.find("* QVLetters.DLL: Too many letters to print at once\n"), std::string::npos);
}

// The buffer PDF is rendered straight into its record: it fits to the byte, and a
// PDF that outgrew the room leaves nothing of itself behind the replacement page
// (runLetters checks that the buffer after the records is still zero).
TEST(PrintQvlJob, BufferPdfFitsToTheByteAndOutgrownLeavesNothing) {
    TempDir dir;
    dir.write("Short.QLT", longTemplate());
    // Letters enough that the replacement page is the smaller PDF.
    const std::string data =
        letterData(std::vector<Fields>(8, {{"QVLTemplateName", "Short"}, {"FirstName", "Bo"}}));
    RunOptions opt;
    opt.pdf = true;
    const JobRun full = runLetters(dir.path, data, opt);
    ASSERT_EQ(full.records.size(), 1u);
    const size_t docSize = full.records[0].data.size();
    ASSERT_EQ(full.records[0].data.rfind("%PDF-", 0), 0u);

    opt.bufferSize = static_cast<unsigned int>(docSize + 100);
    const JobRun fits = runLetters(dir.path, data, opt);
    ASSERT_EQ(fits.records.size(), 1u);
    EXPECT_EQ(fits.records[0].data.size(), docSize);
    const std::string pdf = dir.file("fits.pdf");
    std::ofstream(pdf, std::ios::binary) << fits.records[0].data;
    std::string said;
    EXPECT_EQ(qpdfCheck(pdf, &said), 0) << said;
    EXPECT_NE(tool("pdftotext -raw " + pdf + " -").find("Line 39 of a long letter for Bo"),
              std::string::npos);

    opt.bufferSize = static_cast<unsigned int>(docSize + 99);
    const JobRun big = runLetters(dir.path, data, opt);
    ASSERT_TRUE(big.wellFormed);
    ASSERT_EQ(big.records.size(), 1u);
    EXPECT_EQ(big.records[0].name, "Letters.PDF");
    EXPECT_LT(big.records[0].data.size(), docSize);
    std::ofstream(pdf, std::ios::binary) << big.records[0].data;
    const std::string bigText = tool("pdftotext -raw " + pdf + " -");
    EXPECT_NE(bigText.find("Too many letters to print at once."), std::string::npos) << bigText;

    // No room for any document: the too-big page does not fit either, the record says "Err".
    opt.bufferSize = 60;
    const JobRun none = runLetters(dir.path, data, opt);
    ASSERT_TRUE(none.wellFormed);
    EXPECT_EQ(none.buffer, "111Letters.PDF00000003Err");

    // A name the record cannot carry: the PDF is made aside, and the record says "Err".
    opt.bufferSize = 4000000;
    opt.fileName = std::string(96, 'n') + ".PDF";
    const JobRun cut = runLetters(dir.path, data, opt);
    ASSERT_TRUE(cut.wellFormed);
    ASSERT_EQ(cut.records.size(), 1u);
    EXPECT_EQ(cut.records[0].data, "Err");
}

TEST(PrintQvlJob, RecordsThatCannotFitCarryErrAndTheDigitCountsThem) {
    TempDir dir;
    dir.write("Short.QLT", kShort);
    dir.write("Legal.QLT", kLegal);
    const std::string data = letterData({{{"QVLTemplateName", "Short"}}, {{"QVLTemplateName", "Legal"}}});
    auto logged = [](const JobRun& r, const std::string& start) {
        for (const auto& l : r.log.lines)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    };
    {
        // Not even the replacement pages fit: the records carry "Err" instead.
        RunOptions opt;
        opt.bufferSize = 120;
        const JobRun r = runLetters(dir.path, data, opt);
        EXPECT_EQ(r.buffer, "211Letters.PDF00000003Err14LettersLGL.XRP00000003Err");
        EXPECT_TRUE(logged(r, "PrintQVL: Record does not fit in the output buffer: Letters.PDF"));
    }
    {
        // Not even the "Err" record fits: nothing is written and the digit says so.
        RunOptions opt;
        opt.bufferSize = 24;
        const JobRun r = runLetters(dir.path, data, opt);
        EXPECT_EQ(r.buffer, "0");
        EXPECT_TRUE(logged(r, "PrintQVL: Record does not fit in the output buffer: Letters.PDF"));
    }
    {
        // A name the two length digits cannot carry is cut to 99 bytes.
        RunOptions opt;
        opt.fileName = std::string(96, 'n') + ".PDF";
        const JobRun r = runLetters(dir.path, data, opt);
        ASSERT_TRUE(r.wellFormed);
        ASSERT_EQ(r.records.size(), 2u);
        EXPECT_EQ(r.records[0].name, std::string(96, 'n') + ".PD");
        EXPECT_EQ(r.records[0].data, "Err");
        EXPECT_TRUE(logged(r, "PrintQVL: Record name too long (100 characters)"));
    }
    {
        // Room for the LETTER record only: the LEGAL one carries "Err".
        const JobRun full = runLetters(dir.path, data);
        ASSERT_EQ(full.records.size(), 2u);
        RunOptions opt;
        opt.bufferSize = static_cast<unsigned int>(1 + 2 + 11 + 8 + full.records[0].data.size() + 120);
        const JobRun r = runLetters(dir.path, data, opt);
        ASSERT_TRUE(r.wellFormed);
        EXPECT_EQ(r.buffer[0], '2');
        ASSERT_EQ(r.records.size(), 2u);
        EXPECT_EQ(r.records[0].data, full.records[0].data);
        EXPECT_EQ(r.records[1].name, "LettersLGL.XRP");
        EXPECT_EQ(r.records[1].data, "Err");
    }
}

TEST(PrintQvlJob, PdfRecordsPassOutsideChecks) {
    // The all-commands letter among real ones (the sample set scripts/main.sh prints holds
    // real letters only).
    const std::string data = readFile(std::string(QV_TEST_DATA) + "/letters/all_commands.qvd");
    TempDir out;
    RunOptions opt;
    opt.pdf = true;
    opt.title = "Approval letters";
    const JobRun r = runLetters(std::string(QV_TEST_DATA) + "/letters", data, opt);
    ASSERT_TRUE(r.wellFormed);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[1].name, "LettersLGL.PDF");
    for (size_t i = 0; i < 2; ++i) {
        const std::string pdf = out.file("r" + std::to_string(i) + ".pdf");
        std::ofstream(pdf, std::ios::binary) << r.records[i].data;
        std::string said;
        EXPECT_EQ(qpdfCheck(pdf, &said), 0) << said;
        const std::string info = tool("pdfinfo " + pdf);
        EXPECT_EQ(infoField(info, "Producer"), "Vantrel Corporation");
        EXPECT_EQ(infoField(info, "Creator"), "Vantrel QVLetters");
        EXPECT_EQ(infoField(info, "Title"), "Approval letters");
        EXPECT_EQ(infoField(info, "Page size").rfind(i == 0 ? "612 x 792 pts" : "612 x 1008 pts", 0), 0u);
    }
    const std::string letterPdf = out.file("r0.pdf");
    const std::string text = tool("pdftotext -raw " + letterPdf + " -");
    for (const char* expected :
         {"Northfield Savings Bank", "Anna Walsh", "Dear Anna,", "loan of $12,500.00", "$12,500.00",
          "Grade: Excellent", "$250.50", "$12,750.50", "36 months", "You applied as a single applicant.",
          "Texas and Oklahoma borrowers", "Footer line for Cy", "Hello Di,"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("Never printed"), std::string::npos);
    EXPECT_EQ(text.find("not printed"), std::string::npos);
    const std::string legalText = tool("pdftotext -raw " + out.file("r1.pdf") + " -");
    EXPECT_NE(legalText.find("NOTICE OF ACTION TAKEN"), std::string::npos) << legalText;
}

// The sample set scripts/main.sh prints: three real letters, two LETTER pages and one
// LEGAL page, none of the engine's own trace lines on them, and no text reaching into
// the quarter inch at the paper's right edge where printers print nothing. The first
// letter shows the bank's logo twice, in its heading and beside the signature.
TEST(PrintQvlJob, SampleLettersStayOnThePaper) {
    const std::string data = readFile(std::string(QV_TEST_DATA) + "/letters/sample_letters.qvd");
    const JobRun r = runLetters(std::string(QV_TEST_DATA) + "/letters", data);
    ASSERT_TRUE(r.wellFormed);
    ASSERT_EQ(r.records.size(), 2u);
    size_t pages[2] = {0, 0};
    for (size_t i = 0; i < 2; ++i) {
        const std::string& stream = r.records[i].data;
        const platform::Document doc =
            platform::readPageStream(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
        pages[i] = doc.pages.size();
        if (i == 0 && !doc.pages.empty()) {
            EXPECT_EQ(opsOf<platform::op::Image>(doc.pages[0]).size(), 2u);
        }
        for (const platform::Page& page : doc.pages) {
            platform::FontSpec font;
            for (const platform::Op& o : page.ops) {
                if (auto* f = std::get_if<platform::op::SetFont>(&o)) font = f->font;
                auto* t = std::get_if<platform::op::Text>(&o);
                if (!t) continue;
                EXPECT_EQ(t->text.find("***"), std::string::npos) << t->text;
                const double end = t->x + platform::FontCatalog::instance().textWidth(font, t->text) / 72;
                EXPECT_LE(end, page.width - 0.25) << t->text;
            }
        }
    }
    EXPECT_EQ(pages[0], 2u);
    EXPECT_EQ(pages[1], 1u);
}

namespace {

// A small picture of its own, as BMP file bytes: a red and white chequer.
std::string sealBmp() {
    platform::Bitmap seal(24, 24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            seal.setPixel(x, y, (x / 4 + y / 4) % 2 ? 0x8B0000 : 0xFFFFFF);
    const std::vector<uint8_t> bytes = seal.saveToMemory();
    return std::string(bytes.begin(), bytes.end());
}

// Prints the letters of dir's templates into one PDF there and gives its path; qpdf must
// find nothing to say.
std::string printCheckedPdf(const TempDir& dir, const std::vector<Fields>& letters) {
    RunOptions opt;
    opt.pdf = true;
    const JobRun r = runLetters(dir.path, letterData(letters), opt);
    EXPECT_EQ(r.records.size(), 1u);
    const std::string pdf = dir.file("out.pdf");
    std::ofstream(pdf, std::ios::binary) << (r.records.empty() ? "" : r.records[0].data);
    std::string said;
    EXPECT_EQ(qpdfCheck(pdf, &said), 0) << said;
    return pdf;
}

} // namespace

// A picture drawn more than once on a page: the PDF lists each resource once per page
// (qpdf exits 0, which it does not for a duplicated key), and each picture is embedded
// once however often and at whatever scale it is drawn.
TEST(PrintQvlJob, PicturesDrawnAgainOnAPageEmbedOnceAndPassQpdf) {
    TempDir dir;
    dir.write("Logo.BMP", readFile(std::string(QV_TEST_DATA) + "/letters/Logo.BMP"));
    dir.write("Seal.BMP", sealBmp());
    // The logo in the heading and again beside the signature.
    const std::string twice = "IMAGESCALE=2.5\nIMAGE=Logo.BMP\nYPOS=3\nTEXT=Dear [FirstName],\nYPOS=5\n"
                              "TEXT=Sincerely,\nTABTO=4\nIMAGE=Logo.BMP\n";
    struct Case {
        const char* name;
        std::string tpl;
        int letters;
        int images;
    };
    const Case cases[] = {
        {"one picture twice on a page", twice, 1, 1},
        {"three times at two scales",
         "IMAGESCALE=2.5\nIMAGE=Logo.BMP\nTABTO=4\nIMAGE=Logo.BMP\nYPOS=4\nIMAGESCALE=1.2\nIMAGE=Logo.BMP\n",
         1, 1},
        {"two pictures each twice on one page",
         "IMAGE=Logo.BMP\nTABTO=5\nIMAGE=Seal.BMP\nYPOS=4\nIMAGE=Seal.BMP\nTABTO=5\nIMAGE=Logo.BMP\n", 1, 2},
        {"twice on each of two pages",
         "IMAGE=Logo.BMP\nTABTO=4\nIMAGE=Logo.BMP\nNEWPAGE\nIMAGE=Logo.BMP\nYPOS=4\nIMAGE=Logo.BMP\n", 1, 1},
        {"a batch of 20 letters of the first", twice, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("T.QLT", c.tpl);
        const std::string pdf = printCheckedPdf(
            dir, std::vector<Fields>(c.letters, {{"QVLTemplateName", "T"}, {"FirstName", "Ann"}}));
        EXPECT_EQ(imageObjects(pdf), c.images);
    }
}

// Pictures are kept by the file found, not by the name written: one file named in several
// letter cases is embedded once, wherever the names stand (one page, two pages, two
// templates of a batch, a template and its INCLUDE), while two files stay two, even two
// whose names differ only in case (the exact name is found first). Every drawing is drawn.
TEST(PrintQvlJob, APictureFileIsEmbeddedOnceUnderAnySpellingOfItsName) {
    const std::string logo = readFile(std::string(QV_TEST_DATA) + "/letters/Logo.BMP");
    const std::string seal = sealBmp();
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> letters; // template names
        int images;
        int drawings;
    };
    const Case cases[] = {
        {"four spellings on a page",
         {{"Logo.BMP", logo},
          {"T.QLT", "IMAGE=Logo.BMP\nTABTO=2\nIMAGE=logo.bmp\nTABTO=4\nIMAGE=LOGO.BMP\nTABTO=6\n"
                    "IMAGE=Logo.bmp\nYPOS=4\nIMAGE=Gone.BMP\n"}},
         {"T"},
         1,
         4},
        {"two pages",
         {{"Logo.BMP", logo}, {"T.QLT", "IMAGE=logo.BMP\nNEWPAGE\nIMAGE=LOGO.bmp\n"}},
         {"T"},
         1,
         2},
        {"a batch of two templates",
         {{"Logo.BMP", logo}, {"A.QLT", "IMAGE=LOGO.BMP\n"}, {"B.QLT", "IMAGE=logo.Bmp\n"}},
         {"A", "B", "A"},
         1,
         3},
        {"a template and its INCLUDE",
         {{"Logo.BMP", logo},
          {"T.QLT", "IMAGE=Logo.BMP\nYPOS=4\nINCLUDE=Inc.QLT\n"},
          {"Inc.QLT", "IMAGE=lOgO.bMp\n"}},
         {"T"},
         1,
         2},
        {"two files each named twice",
         {{"Logo.BMP", logo},
          {"Seal.BMP", seal},
          {"T.QLT",
           "IMAGE=logo.bmp\nTABTO=3\nIMAGE=seal.bmp\nYPOS=4\nIMAGE=LOGO.BMP\nTABTO=3\nIMAGE=SEAL.BMP\n"}},
         {"T"},
         2,
         4},
        {"two files whose names differ in case only",
         {{"Logo.BMP", logo},
          {"logo.bmp", seal},
          {"T.QLT", "IMAGE=Logo.BMP\nTABTO=3\nIMAGE=logo.bmp\nYPOS=4\nIMAGE=LOGO.BMP\n"}},
         {"T"},
         2,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const auto& [name, content] : c.files)
            dir.write(name, content);
        std::vector<Fields> letters;
        for (const std::string& t : c.letters)
            letters.push_back({{"QVLTemplateName", t}, {"FirstName", "Ann"}});
        const std::string pdf = printCheckedPdf(dir, letters);
        EXPECT_EQ(imageObjects(pdf), c.images);
        EXPECT_EQ(imageDrawings(pdf), c.drawings);
    }
}

TEST(PrintQvlJob, IndividualPdfFilesPerLetter) {
    TempDir dir;
    dir.write("Short.QLT", kShort);
    dir.write("Legal.QLT", kLegal);
    dir.write("Blank.QLT", "TEXTIF=[Nothing]\n");
    const std::string data = letterData({
        {{"QVLTemplateName", "Short"}, {"FirstName", "Bo"}, {"VEXIL_FILE", dir.file("bo.pdf")}},
        {{"QVLTemplateName", "Blank"}, {"VEXIL_FILE", dir.file("blank.pdf")}},
        {{"QVLTemplateName", "Legal"}, {"FirstName", "Ann"}, {"VEXIL_FILE", dir.file("ann.pdf")}},
        {{"QVLTemplateName", "Short"}, {"FirstName", "Cy"}},
    });
    RunOptions opt;
    opt.pdf = true;
    opt.indiv = true;
    const JobRun r = runLetters(dir.path, data, opt);
    EXPECT_EQ(r.records.size(), 2u); // the buffer records still follow

    for (const char* name : {"bo.pdf", "ann.pdf"}) {
        ASSERT_TRUE(fs::exists(dir.file(name))) << name;
        std::string said;
        EXPECT_EQ(qpdfCheck(dir.file(name), &said), 0) << said;
    }
    EXPECT_NE(tool("pdftotext -raw " + dir.file("bo.pdf") + " -").find("Short letter for Bo"),
              std::string::npos);
    EXPECT_EQ(infoField(tool("pdfinfo " + dir.file("ann.pdf")), "Page size").rfind("612 x 1008 pts", 0), 0u);
    EXPECT_FALSE(fs::exists(dir.file("blank.pdf")));
    EXPECT_NE(r.out.find(".PDF is just a blank page, no need to render: \n" + dir.file("blank.pdf") + "\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("Rendering .PDF: " + dir.file("bo.pdf") + "\nFinal .PDF exists\n"),
              std::string::npos);
    // The letter without a file name writes nothing and counts as an error of its pass.
    EXPECT_TRUE(r.log.has("PrintQVL: (No IndivPDFOutputFile specified for Vexil)"));
    EXPECT_NE(r.out.find("QVLetters Indiv errors: 1\n"), std::string::npos);
    for (const char* line : {"*** Making individual PDFs", " indiv LETTER PDFs", " indiv LEGAL PDFs"})
        EXPECT_TRUE(r.log.has(line)) << line;
}
