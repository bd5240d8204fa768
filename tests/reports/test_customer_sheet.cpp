// The version-3 customer boarding sheet: printed through the library's C entry
// ("PrintBDS" with data version 3) and read back with pdfinfo, pdftotext -raw and
// tiffinfo; its print-to-file entry; its demonstration data; its code maps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/customer/Printbsv.h"
#include "test_status_support.h"

using namespace qv::reports;

using namespace statustest;
using qvtest::ContextScope;
using qvtest::FolderContext;
using qvtest::WorkFolder;

namespace {

// The sheet as read back from one PDF: the text and page count in pdf, and the paper size of each
// page, which allLegal compares against the page count.
struct Sheet {
    Pdf pdf;
    std::vector<std::string> paperSizes; // pdfinfo, per page
};

// Works on any PDF path, so both the file from printSheet and the files written by the
// print-to-file and demonstration paths are checked the same way.
Sheet readSheet(const std::string& path) {
    Sheet s;
    s.pdf = readPdf(path);
    s.paperSizes = paperSizes(path);
    return s;
}

// Returns an empty Sheet (zero pages) when the library's record holds no pages, so callers fail on
// the page count instead of reading a file that may not be there.
Sheet printSheet(const std::string& data) {
    Sheet s;
    const Pdf record = printReport("PrintBDS", data, "Customer Boarding Sheet", "bsv.pdf");
    if (record.pages == 0) return s;
    // printReport leaves "record.pdf" in the working folder. The name is then taken from the
    // returned record rather than from the file read back, so tests see the file name the library
    // chose ("bsv.pdf" comes back as "bsv.PDF").
    s = readSheet("record.pdf");
    s.pdf.name = record.name;
    return s;
}

// True only when every page is 612 x 1008 points, 8.5 x 14 inches at 72 points per inch. A count
// that differs from the page count gives false, while zero pages with zero sizes gives true.
bool allLegal(const Sheet& s) {
    if (s.paperSizes.size() != size_t(s.pdf.pages)) return false;
    for (const auto& size : s.paperSizes)
        if (size != "612 x 1008 pts") return false;
    return true;
}

// Matches whole lines exactly, so "Day of Month:" does not match "Day of Month: 30". Checks that
// need a substring search the joined text with find instead.
bool hasLine(const std::string& text, const std::string& line) {
    for (const std::string& l : lines(text))
        if (l == line) return true;
    return false;
}

// The page (0-based) whose text holds the line; -1 when none does.
int pageOf(const Sheet& s, const std::string& line) {
    // Returns the first page that holds the line, so a line that repeats on later pages reports
    // only its earliest page.
    for (size_t i = 0; i < s.pdf.texts.size(); ++i)
        if (hasLine(s.pdf.texts[i], line)) return int(i);
    return -1;
}

// Builds a version-3-style data text from the given classification pairs alone. For example,
// {{"version", "3"}} gives the prefix followed by a map of bankName "B" and a classificationData
// entry whose value is itself a map text holding version 3.
std::string withClassification(std::initializer_list<std::pair<std::string, std::string>> cd) {
    return "<>BoardingDataSheet<>" +
           qvtest::mapText({{"bankName", "B"}, {"classificationData", qvtest::mapText(cd)}});
}

} // namespace

// Each test runs in its own fresh temporary folder, so record.pdf, the mini log, the INI file and
// the out folder start empty and are removed afterwards.
class CustomerSheet : public ::testing::Test {
protected:
    WorkFolder work;
};

// One case per fixture file: the page count, lines that must each appear whole on some page, and
// substrings that must appear nowhere in the text.
TEST_F(CustomerSheet, EveryProductSectionThroughTheLibraryEntry) {
    struct Case {
        const char* fixture;
        // For a non-null section, that line must open a page of its own below the page of "LOAN
        // QUOTE".
        const char* section; // nullptr: no product section
        int pages;
        std::vector<std::string> expected;
        std::vector<std::string> absent;
    };
    // The Elena entries in absent check that a borrower past the fourth column leaves no trace in
    // the text.
    const Case cases[] = {
        {"PrintBSV_indirect.txt",
         "Indirect Installment",
         4,
         {
             "Page 1 - Application #A-3001 Printed: <now>",
             "Hudson Valley Savings",
             "Customer Boarding Sheet",
             "06/01/2024 - 06/30/2024",
             // Borrowers two by two, the third alone; owners only where "OnrIsR" is "1".
             "Borrower Type: Applicant Borrower Type: Co-Applicant",
             "Sex: M Sex: F",
             "Inquiry Code: 6700 Inquiry Code: 6701",
             "CIF Officer Code: 642 CIF Officer Code: 642",
             "TIN Certification Date: TIN Certification Date:",
             "Branch: BX-CLASS Branch: BX-CLASS",
             "Borrower Type: Guarantor",
             "Borrower Type: Influence (I) Borrower Type: Influence (I)",
             "CIF #: OCIF0 CIF #: OCIF2",
             "TIN Certification Date: 05/20/2024 TIN Certification Date: 05/20/2024",
             "Inquiry Code: 4321 Inquiry Code: 4321",
             "Branch: BX0 Branch: BX2",
             // Loan quote: the later VSI fee, the covered borrower at index 1, contract dates.
             "Loan Officer: U17",
             "Credit Life Ins: UJ Primary Age: 43",
             "Credit A&H Ins: DI Joint Age:",
             "Birth (MMYY) Prim: 0481",
             "VSI: 12.00 Birth (MMYY) Joint:",
             "Gap Fee: 395.00",
             "Buy Rate: 5.5",
             "Loan Proceeds: 23,457 Interest Rate: 7.25",
             "First Pay Date: 07/30/2024 Interest Base: 0",
             "Day of Month: 30",
             "Payment Amount: 512.34",
             "Maturity Date: 06/30/2028",
             // Product block and section.
             "Branch BR9",
             "Product Code IS",
             "Loan/ODP Type O",
             "10 Dealer Reserve Rate 0.60",
             "20 Dealer Number D12 Best Boats",
             "41 Is this Loan a Refinance? Y",
             "101 Dealer Insurance Y",
             "121 Amount of Flat Fee Paid 1,350.00",
             "125 Vehicle ID No BOATVIN123",
             "63 Credit Bureau Code (purpose code) 00",
             "130 Annual Income (Whole Dollars) 90,000.00",
             "150 Coupon Book Term (months) 48",
             "200 CRA State Code 36",
             "100 Appraisal/Collateral Value $31,000.50",
             "120 LTV 85.50",
             "130 Senior Lien Amount $1,000.00",
             "Indirect Installment (cont.)",
             // Only an "Override" reason of exactly the same text answers "Y".
             "15 Vantrel Thin File Y",
             "35 Vantrel Self Employed N",
             "75 Vantrel Long Time on Job N",
             "AFT N",
             "FASB Y",
             // The flat fee written with a separator counts in the total.
             "Costs: $10.50 Salary",
             "$1,250.00 Flat Fee",
             "$100.00 Bonus (PCP Program)",
             "TOTAL: $1,360.50",
             "Indirect Boarding Sheet (01/23/2006)",
         },
         {"Elena"}},
        {"PrintBSV_direct.txt",
         "Direct Installment",
         3,
         {
             "TIN Certification Date: 05/21/2024",
             "CIF Officer Code: 273",
             "Loan Officer: M14",
             "Loan Proceeds: 10,000 Interest Rate: 16",
             "First Pay Date: 07/28/2024 Interest Base: 0",
             "Day of Month:",
             "Payment Amount: 300.00",
             "Product Code IL",
             "90 Customer a nonresident alien? Y",
             "111 Preauthorized Payment (ACH) Form? Y",
             "112 Dollar Amount Given to Customer 1500",
             "114 Amount Paid on my Loans at ZKT",
             "115 Item 6 Pay to Whom?",
             "Direct Installment (cont.)",
             "63 Credit Bureau Code (purpose code)",
             "130 Annual Income (Thousands) 59",
             "150 Coupon Book Term (months) 60",
             "200 CRA State Code",
             "507 Loan Purpose (non-HmDA) 5",
             "120 LTV 85.5",
             "210 Combined LTV 85.5",
         },
         {"Costs:", "Indirect Boarding Sheet"}},
        {"PrintBSV_odp.txt",
         "ODP",
         2,
         {
             "Page 1 Printed: <now>",
             "Product Code 02",
             "1 Approving / Exception Officer 1234",
             "97 OD Debit Account - AFT # DDA-555",
             "110 Customer a Nonresident Alien? N",
             "200 State Code 36",
             "450 CRA State Code 36",
             "500 Annual Income (Thousands) 11",
             "550 Collateral Code 120",
             "4190 Credit Score 700",
         },
         {}},
        {"PrintBSV_heloc.txt",
         "HELOC",
         5,
         {
             "Borrower Type: Co-Applicant Borrower Type: Co-Applicant",
             "CIF Officer Code: 609 CIF Officer Code: 609",
             "Branch: BX2 Branch: BX3",
             "Product Code 11",
             "1 Approving / Exception Officer 77",
             "20 Report Ln to Tax Service? Y",
             "120 Variable Rate Ceiling 16.000",
             "HELOC (cont.)",
             "145 Collateral Code 300",
             "180 State Code",
             "190 CRA State Code",
             "4190 Credit Score",
             "4370 Loan Purpose (non-HmDA) anGenPurM...",
         },
         // The fifth borrower gets no column.
         {"Elena"}},
        {"PrintBSV_unknown_codes.txt",
         nullptr,
         1,
         {"Sex:", "Tax ID#: 1234567890", "Inquiry Code:", "CIF Officer Code:", "Maturity Date:"},
         {"Product Code", "Branch BR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const Sheet s = printSheet(fixture(c.fixture));
        // The extension is upper-cased whatever the case of the requested "bsv.pdf".
        EXPECT_EQ(s.pdf.name, "bsv.PDF");
        EXPECT_TRUE(s.pdf.qpdfClean);
        // ASSERT stops this case here, because the loops below index pages by the expected count.
        ASSERT_EQ(s.pdf.pages, c.pages);
        EXPECT_TRUE(allLegal(s));
        for (int i = 0; i < s.pdf.pages; ++i) {
            const std::vector<std::string> page = lines(s.pdf.texts[size_t(i)]);
            ASSERT_GE(page.size(), 5u);
            EXPECT_TRUE(page[0].starts_with("Page " + std::to_string(i + 1))) << page[0];
        }
        // The joined text of all pages, so absent strings are found even when they fall inside a
        // longer line.
        const std::string all = s.pdf.all();
        for (const std::string& line : c.expected)
            EXPECT_GE(pageOf(s, line), 0) << line;
        for (const std::string& text : c.absent)
            EXPECT_EQ(all.find(text), std::string::npos) << text;
        if (c.section) {
            // The section starts a page of its own, right under the header.
            const int page = pageOf(s, c.section);
            ASSERT_GT(page, pageOf(s, "LOAN QUOTE"));
            // Index 4 is the first line after the header lines, so the section starts a fresh
            // page.
            EXPECT_EQ(lines(s.pdf.texts[size_t(page)])[4], c.section);
        }
    }
}

// The HELOC fixture's fifth borrower gets no column. Since the folder is new, the log holds only
// this run's line, with its stamp removed by miniLogLines.
TEST_F(CustomerSheet, PeoplePastTheFourthColumnAreLogged) {
    printSheet(fixture("PrintBSV_heloc.txt")); // five borrowers, four owners
    EXPECT_EQ(qvtest::miniLogLines(),
              std::vector<std::string>{"PrintBSV: 1 borrower(s) after the 4th left out"});
}

// Two paths: data holding only the version, then no data at all, which makes the library print its
// demonstration bank.
TEST_F(CustomerSheet, VersionThreeWithoutDataFieldsAndDemoData) {
    // Only the version: the blocks print with empty values and no product section.
    Sheet s = printSheet(withClassification({{"version", "3"}}));
    ASSERT_EQ(s.pdf.pages, 1);
    for (const char* line : {"CIF", "LOAN QUOTE", "Loan Proceeds: 0 Interest Rate:", "Secured Y/N: Y"})
        EXPECT_TRUE(hasLine(s.pdf.texts[0], line)) << line;
    // With no borrowers in the data, no borrower column header is printed.
    EXPECT_EQ(s.pdf.texts[0].find("Borrower Type"), std::string::npos);

    // No data at all: the demonstration bank, one page.
    RepRequest request;
    // Empty data. The true/false pair matches the one the PDF print-to-file case uses, where
    // false/true gives the TIFF alone.
    request.fillFromDLLStrs("PrintBDS", "Demo Sheet", "demo.pdf", "", true, false);
    // The entry writes its name-and-document record into the caller's buffer and returns a
    // positive count on success.
    std::vector<char> buffer(8'000'001, '\0');
    PrintBSV sheet;
    const int written = sheet.dllPrintBSVReport(&request, buffer.data());
    ASSERT_GT(written, 0);
    std::string name, document;
    // splitRecord separates the record into the file name and the document bytes, which are
    // written out so pdfinfo and pdftotext can read them.
    ASSERT_TRUE(splitRecord(buffer.data(), name, document));
    qvtest::writeFile("demo.pdf", document);
    s = readSheet("demo.pdf");
    ASSERT_EQ(s.pdf.pages, 1);
    EXPECT_TRUE(allLegal(s));
    const std::vector<std::string> page = lines(s.pdf.texts[0]);
    ASSERT_GE(page.size(), 4u);
    // The title passed in ("Demo Sheet") becomes the third line, under the demonstration bank
    // name.
    EXPECT_EQ(page[0], "Page 1 Printed: <now>");
    EXPECT_EQ(page[1], "Demo Bank");
    EXPECT_EQ(page[2], "Demo Sheet");
    EXPECT_EQ(page[3], "CIF");
}

// Product type 8 maps to product code "11", the HELOC section, under version 3. Version 1 prints
// no loan quote block at all.
TEST_F(CustomerSheet, OtherVersionsGoElsewhere) {
    // The same loan under version 1 is the standard boarding sheet.
    const Sheet three = printSheet(withClassification({{"version", "3"}, {"anProdTypeD", "8"}}));
    ASSERT_EQ(three.pdf.pages, 3);
    EXPECT_GE(pageOf(three, "HELOC"), 1);
    const Sheet one = printSheet(withClassification({{"version", "1"}, {"anProdTypeD", "8"}}));
    EXPECT_EQ(pageOf(one, "LOAN QUOTE"), -1);
}

TEST_F(CustomerSheet, TiffThroughTheLibraryEntry) {
    // OutputTIFs=1 switches the library entry to TIFF output. getINIValues must run after the file
    // is written for the setting to take effect.
    qvtest::writeFile("QVReports.INI", "[QVReports]\nOutputTIFs=1\n");
    getINIValues();
    std::string type = "PrintBDS", title = "Customer Boarding Sheet", file = "bsv.pdf",
                data = fixture("PrintBSV_indirect.txt");
    // The C entry takes mutable char pointers, hence data() on local strings instead of literals.
    const char* out = _dllPrintReport(type.data(), title.data(), file.data(), data.data());
    std::string name, document;
    ASSERT_TRUE(out != nullptr && splitRecord(out, name, document));
    EXPECT_EQ(name, "bsv.TIF");
    qvtest::writeFile("sheet.tif", document);
    const std::string info = tool("tiffinfo -D sheet.tif 2>&1");
    int pages = 0;
    // Each "TIFF Directory" marks one page. Advancing one past the match start keeps the same
    // match from being counted twice.
    for (size_t at = 0; (at = info.find("TIFF Directory", at)) != std::string::npos; ++at)
        ++pages;
    // Four pages, the same count as the PDF of the indirect fixture.
    EXPECT_EQ(pages, 4);
    EXPECT_NE(info.find("CCITT Group 4"), std::string::npos) << info;
    EXPECT_NE(info.find("Resolution: 200, 200"), std::string::npos);
    // 1700 x 2800 pixels at 200 dpi is 8.5 x 14 inches, the same legal size as the PDF pages.
    EXPECT_NE(info.find("Image Width: 1700 Image Length: 2800"), std::string::npos); // LEGAL
    // Removing the file and reloading returns the settings to their defaults for the tests that
    // run later in the same process.
    std::filesystem::remove("QVReports.INI");
    getINIValues();
}

TEST_F(CustomerSheet, PrintToFileAsPdfAndAsTiff) {
    std::filesystem::create_directory("out");
    // The context points output at the out subfolder, and the scope keeps it in force until the
    // end of the test.
    FolderContext ctx((work.path() / "out").string());
    ContextScope scope(&ctx);
    auto files = [] {
        std::vector<std::string> names;
        for (const auto& f : std::filesystem::directory_iterator("out"))
            names.push_back(f.path().filename().string());
        return names;
    };

    RepRequest pdf;
    pdf.fillFromDLLStrs("PrintBDS", "Customer Boarding Sheet", "bsv.pdf", fixture("PrintBSV_heloc.txt"), true,
                        false);
    pdf.setOutputFolder(ctx.outputFolder());
    PrintBSV().printBSVReport(&pdf);
    // After the file is written no page stream remains on the request.
    EXPECT_EQ(pdf.getPageStream(), nullptr);
    EXPECT_EQ(files(), std::vector<std::string>{"bsv.PDF"});
    const Sheet read = readSheet("out/bsv.PDF");
    EXPECT_EQ(read.pdf.pages, 5);
    EXPECT_TRUE(allLegal(read));
    // Removed so that the listing after the TIFF run holds that run's file alone.
    std::filesystem::remove("out/bsv.PDF");

    // TIFF without PDF: recorded in memory, the TIFF alone at the output path.
    RepRequest tif;
    tif.fillFromDLLStrs("PrintBDS", "Customer Boarding Sheet", "bsv.pdf", fixture("PrintBSV_heloc.txt"),
                        false, true);
    tif.setOutputFolder(ctx.outputFolder());
    PrintBSV().printBSVReport(&tif);
    EXPECT_EQ(tif.getPageStream(), nullptr);
    EXPECT_EQ(files(), std::vector<std::string>{"bsv.TIF"});
    const std::string info = tool("tiffinfo -D out/bsv.TIF 2>&1");
    int pages = 0;
    for (size_t at = 0; (at = info.find("TIFF Directory", at)) != std::string::npos; ++at)
        ++pages;
    EXPECT_EQ(pages, 5);
    EXPECT_NE(info.find("CCITT Group 4"), std::string::npos);
}

TEST(CustomerSheetCodes, MapsAndUnknownCodes) {
    struct Case {
        std::string got, want;
    };
    using P = PrintBSV;
    const Case cases[] = {
        {P::sexCode("Mr."), "M"},
        {P::sexCode("Miss"), "F"},
        {P::sexCode("Ms"), "F"},
        {P::sexCode("mr"), ""},
        {P::sexCode("MR"), ""},
        {P::lastFourSSN("123-45-6789"), "6789"},
        {P::lastFourSSN("123456789"), "6789"},
        {P::lastFourSSN("1234567890"), ""},
        {P::lastFourSSN(""), ""},
        {P::branchLocationCode("9"), "609"},
        {P::branchLocationCode("69"), "169"},
        {P::branchLocationCode("112"), "272"},
        {P::branchLocationCode("09"), ""},
        {P::branchLocationCode("104"), ""},
        {P::productCode("12", "15.99"), "IT"},
        {P::productCode("13", "16"), "IL"},
        {P::productCode("14", ""), "IT"},
        {P::productCode("14", "abc"), "IT"},
        {P::productCode("6", "20"), "IM"},
        {P::productCode("9", ""), "RE"},
        {P::productCode("10", ""), "IS"},
        {P::productCode("8", ""), "11"},
        {P::productCode("7", ""), "02"},
        {P::productCode("5", "7"), ""},
        {P::purposeCode("2", "101"), "00"},
        {P::purposeCode("2", "102"), ""},
        {P::purposeCode("10", "130"), "11"},
        {P::purposeCode("10", "100"), ""},
        {P::purposeCode("12", "102"), ""},
        {P::loanPurposeCode("Home Improvement-HmDA"), "2"},
        {P::loanPurposeCode("Expenses/Misc"), "9"},
        {P::loanPurposeCode("education"), ""},
    };
    // An indexed loop, so each failure names the case by its position in the table.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}
