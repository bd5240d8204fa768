// The boarding data sheet printed through the library's entries (the JNI entry with a
// stand-in environment, and _dllPrintReport), read back as PDF with pdfinfo and
// pdftotext and as TIFF with tiffinfo; and its print-to-file entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/font/FontCatalog.h"
#include "reports/boarding/Printbds.h"
#include "reports/core/Reprequest.h"
#include "shell/ServiceContext.h"
#include "test_boarding_support.h"
#include "test_glyph_ink.h"
#include "test_jni_support.h"
#include "test_status_support.h"

using namespace qv::reports;

using namespace statustest;
using qvtest::FakeJni;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

enum class Road { Jni, C };

// What one print gave: the record's name and document, read as PDF or TIFF.
struct Sheet {
    std::string name;
    Pdf pdf;
    std::vector<std::string> paperSizes; // pdfinfo, per page
    std::string tiffInfo;                // tiffinfo -D of a TIFF document
    int tiffPages = 0;
};

Sheet printSheet(Road road, const std::string& data, const std::string& title = "Boarding Data Sheet") {
    getINIValues();
    std::string record;
    if (road == Road::Jni) {
        record = FakeJni::call("PrintBDS", title, "bds.pdf", data);
    } else {
        std::string type = "PrintBDS", t = title, file = "bds.pdf", d = data;
        const char* out = _dllPrintReport(type.data(), t.data(), file.data(), d.data());
        std::string name, document;
        if (out != nullptr && splitRecord(out, name, document))
            record = std::string(out, 2 + name.size() + 8 + document.size());
    }
    Sheet sheet;
    std::string document;
    if (record.size() < 10 || !splitRecord(record.data(), sheet.name, document)) return sheet;
    if (document.starts_with("%PDF")) {
        qvtest::writeFile("sheet.pdf", document);
        sheet.pdf = readPdf("sheet.pdf");
        sheet.paperSizes = paperSizes("sheet.pdf");
    } else {
        qvtest::writeFile("sheet.tif", document);
        sheet.tiffInfo = tool("tiffinfo -D sheet.tif 2>&1");
        for (size_t at = 0; (at = sheet.tiffInfo.find("TIFF Directory", at)) != std::string::npos; ++at)
            ++sheet.tiffPages;
    }
    return sheet;
}

// Every page portrait LEGAL.
bool allLegal(const Sheet& s) {
    if (s.pdf.pageSize != "612 x 1008 pts" || s.paperSizes.size() != size_t(s.pdf.pages)) return false;
    for (const auto& size : s.paperSizes)
        if (size != "612 x 1008 pts") return false;
    return true;
}

bool hasLine(const std::string& page, const std::string& line) {
    for (const std::string& l : lines(page))
        if (l == line) return true;
    return false;
}

} // namespace

class BoardingSheet : public ::testing::Test {
protected:
    WorkFolder work;
};

TEST_F(BoardingSheet, OneBorrowerVersion1ThroughBothEntries) {
    for (Road road : {Road::Jni, Road::C}) {
        SCOPED_TRACE(road == Road::Jni ? "JNI" : "C");
        const Sheet s = printSheet(road, fixture("PrintBDS_v1_one.txt"));
        EXPECT_EQ(s.name, "bds.PDF");
        EXPECT_TRUE(s.pdf.qpdfClean);
        ASSERT_EQ(s.pdf.pages, 1);
        EXPECT_TRUE(allLegal(s));
        const std::string& page = s.pdf.texts[0];
        // Header, top box, customer block, transaction and classification rows, collateral.
        for (const char* line : {
                 "First Prairie Savings Bank",
                 "Boarding Data Sheet",
                 "05/01/2024 - 05/31/2024",
                 "Principal Loan Date Maturity Loan Number Collateral Officer Initials",
                 "$12,345.60 05/01/2024 05/01/2029 LN-778899 AUTO 417",
                 "Customer Data Summary",
                 "Applicant: Alice Q Abbott Jr. SSN: 123-45-6789 Cust #: C00100",
                 "Relative: Martha Abbott Macon 478-555-0101 Mother Borrower Code: EMP0",
                 "Friend: Oscar Friend Athens 706-555-0199",
                 "Transaction Summary",
                 "Product Description: New Auto 60 Months",
                 "Loan Policy: Consumer Specific Loan Purpose: Purchase vehicle",
                 "New Funds Amount: $12,000.00 Amt: $3,000.00 Loan No: OLD-1",
                 "Classification Data",
                 "Application No: A-1001 Branch: 12 Downtown 404-555-0000 Employee Loan: No",
                 "Loan Date: 05/01/2024 Loan Class: Consumer Restructured Debt:",
                 "Loan Officer: 417 Pat Officer Large Line: Yes Capitalized Interest:Yes",
                 "Processor: Dee Entry QTL Code: Q1 Score: 712",
                 "Collection Officer: Col Officer Buy Rate: 6.125 Risk Code: R2",
                 "Primary Coll Code: AUTO Dealer: D55 Best Autos",
                 "Automatic Payments: 123 CHK456 Reserve Plan: Plan A",
                 "Reserve: 150.50",
                 "Collateral Summary",
                 "Reg Purchase Collateral Cross",
                 "Type Description State Value Money Code Pledge",
                 "Vehicle 2019 Sedan VIN 10000 GA $1,000.00 Yes 10 X0",
                 "Page 1 Printed: <now>",
             })
            EXPECT_TRUE(hasLine(page, line)) << line << "\n" << page;
        // One collateral item: no TOTAL line.
        EXPECT_EQ(page.find("TOTAL"), std::string::npos);
    }
}

TEST_F(BoardingSheet, Version2ManyBorrowersAndCollateralOverSeveralPages) {
    const Sheet s = printSheet(Road::C, fixture("PrintBDS_v2_many.txt"));
    EXPECT_TRUE(s.pdf.qpdfClean);
    ASSERT_GE(s.pdf.pages, 3);
    EXPECT_TRUE(allLegal(s)) << s.paperSizes.size();
    for (int i = 0; i < s.pdf.pages; ++i) {
        const std::string& page = s.pdf.texts[size_t(i)];
        // Every page: full header and its own page number.
        EXPECT_TRUE(hasLine(page, "First Prairie Savings Bank")) << i;
        EXPECT_TRUE(hasLine(page, "05/01/2024 - 05/31/2024")) << i;
        EXPECT_TRUE(hasLine(page, "Page " + std::to_string(i + 1) + " Printed: <now>")) << page;
        EXPECT_GT(lines(page).size(), 4u) << page;
    }
    const std::string all = s.pdf.all();
    for (const char* text : {
             "Applicant: Alice Q Abbott Jr. SSN: 123-45-6789 DOB: 04/01/1980 Cust #: C00100 App Score: 700",
             "Phone: 404-555-1000 12 Risk Score: 650",
             "Res Status: Own Prj Debt Ratio: 0.35",
             "Checking? Yes With Us? No Income: $4,250",
             "Savings? Yes With Us? Yes Source: Rental",
             "Borrower Code: EMP0",
             "Ident. Type: Driver License Issued By: DDS GA",
             "Ident. Number: D0001234 Issue Date: 01/02/2020 Exp: 01/02/2028",
             "Loan No: LN-778899 Loan Type: Auto Proj Debt Ratio: 0.41",
             "Loan Date: 05/01/2024 Approved Rate: 6.125 Application Income: $45,000",
             "Loan Officer: 417 Pat Officer Sys Rec Rate: 7.500 LTV %: 85.33",
             "Final Reviewer: Rev Iewer",
             "Primary Coll Code: AUTO Loan Purpose: Transportation",
             "Liens: Position Holder Balance Refinancing",
             "1 Prior Lender 0 $100.00 Yes",
             "Total: $350.00",
         })
        EXPECT_NE(all.find(text), std::string::npos) << text;
    // 40 items of 1,000 / 2,500.50 / no number: 14 x 1,000 + 13 x 2,500.50 = 46,506.50.
    EXPECT_NE(all.find("TOTAL $46,506.50"), std::string::npos);
    // Version 2 has no "Buy Rate:" and no "Borrower Code:" on the relative line.
    EXPECT_EQ(all.find("Buy Rate:"), std::string::npos);
    EXPECT_EQ(all.find("Mother Borrower Code"), std::string::npos);
}

TEST_F(BoardingSheet, Version4TopBoxAndRows) {
    const Sheet s = printSheet(Road::Jni, fixture("PrintBDS_v4_one.txt"));
    ASSERT_EQ(s.pdf.pages, 1);
    const std::string& page = s.pdf.texts[0];
    for (const char* line : {
             "PCO$ Loan Date Loan Number Collateral Agent Number Svc Center # Svc ST",
             "05/02/2024 LN-778899 AUTO AG77 SC12 10",
             "Relative: Martha Abbott Macon 478-555-0101 Mother Checking? Yes With Us? No",
             "Mailing Addr: PO Box 500 Springfield GA 30302 Birthday: 04/01/1980",
             "Data Entry: Dee Entry",
             "Loan Officer: 417 Pat Officer Large Line: Yes",
             "Collection Officer: Col Officer Buy Rate: 6.125",
             "TOTAL $3,500.50",
         })
        EXPECT_TRUE(hasLine(page, line)) << line << "\n" << page;
    EXPECT_EQ(page.find("12,345"), std::string::npos); // no amount in the version-4 box
    EXPECT_EQ(page.find("Reserve"), std::string::npos);
}

TEST_F(BoardingSheet, DemoEmptyMapsAndWrongTag) {
    struct Case {
        std::string data;
        const char* bank; // nullptr: no bank line
        bool logged;
    };
    const Case cases[] = {
        {"", "Demo Bank", false},
        {fixture("PrintBDS_empty_maps.txt"), "Empty Maps Bank", false},
        {fixture("PrintBDS_wrong_tag.txt"), nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank ? c.bank : "wrong tag");
        std::filesystem::remove("QVReportsDLL.LOG");
        const Sheet s = printSheet(Road::Jni, c.data, "Title Line");
        ASSERT_EQ(s.pdf.pages, 1);
        const std::vector<std::string> page = lines(s.pdf.texts[0]);
        ASSERT_GE(page.size(), 3u);
        // The stamp is drawn first, then bank name and title.
        EXPECT_EQ(page[0], "Page 1 Printed: <now>");
        if (c.bank) {
            EXPECT_EQ(page[1], c.bank);
        }
        EXPECT_EQ(page[c.bank ? 2 : 1], "Title Line");
        const std::string& text = s.pdf.texts[0];
        // Empty data: an empty principal still prints as zero, policy falls back.
        EXPECT_TRUE(hasLine(text, "$0.00")) << text;
        EXPECT_TRUE(hasLine(text, "Loan Policy: Consumer Specific Loan Purpose:")) << text;
        EXPECT_TRUE(hasLine(text, "New Funds Amount: $0.00 Amt: $0.00 Loan No:")) << text;
        EXPECT_TRUE(hasLine(text, "Collection Officer: Buy Rate: 0.000 Risk Code:")) << text;
        EXPECT_EQ(text.find(" - "), std::string::npos); // no date line
        EXPECT_EQ(text.find("Type Description"), std::string::npos);
        const std::vector<std::string> log = miniLogLines();
        if (c.logged) {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_TRUE(log[0].starts_with("Not an BoardingDataSheet object string: 46 bytes: ")) << log[0];
        } else {
            EXPECT_TRUE(log.empty());
        }
    }
    // The empty borrower item prints its block of labels.
    const Sheet s = printSheet(Road::C, fixture("PrintBDS_empty_maps.txt"));
    EXPECT_TRUE(hasLine(s.pdf.texts.at(0), ": SSN: Cust #:")) << s.pdf.texts.at(0);
}

TEST_F(BoardingSheet, KeepTestsNeverLeaveAPageWithOnlyItsHeader) {
    // 30 borrowers do not fit under the top box: the summary starts on page 2, runs
    // over the next pages, and every page holds more than its header.
    const Sheet s = printSheet(Road::C, fixture("PrintBDS_v1_many.txt"));
    ASSERT_GE(s.pdf.pages, 3);
    EXPECT_TRUE(allLegal(s));
    const std::string& first = s.pdf.texts[0];
    EXPECT_TRUE(hasLine(first, "Principal Loan Date Maturity Loan Number Collateral Officer Initials"));
    EXPECT_EQ(first.find("Customer Data Summary"), std::string::npos) << first;
    EXPECT_NE(s.pdf.texts[1].find("Customer Data Summary"), std::string::npos);
    for (const std::string& page : s.pdf.texts) {
        // bank name, title, date line, stamp: a page with more has a body.
        EXPECT_GT(lines(page).size(), 4u) << page;
    }
    const std::string all = s.pdf.all();
    EXPECT_NE(all.find("Co-Borrower: Tina Thibodeaux SSN: 123-45-6808 Cust #: C00119"), std::string::npos);
}

TEST_F(BoardingSheet, TiffThroughBothEntries) {
    qvtest::writeFile("QVReports.INI", "[QVReports]\nOutputTIFs=1\n");
    for (Road road : {Road::Jni, Road::C}) {
        SCOPED_TRACE(road == Road::Jni ? "JNI" : "C");
        const Sheet s = printSheet(road, fixture("PrintBDS_v2_many.txt"));
        EXPECT_EQ(s.name, "bds.TIF");
        EXPECT_GE(s.tiffPages, 3);
        EXPECT_NE(s.tiffInfo.find("CCITT Group 4"), std::string::npos) << s.tiffInfo;
        EXPECT_NE(s.tiffInfo.find("Resolution: 200, 200"), std::string::npos);
        // LEGAL at 200 dpi.
        EXPECT_NE(s.tiffInfo.find("Image Width: 1700 Image Length: 2800"), std::string::npos);
    }
    std::filesystem::remove("QVReports.INI");
    getINIValues();
}

// The frame's line and keep helpers, driven directly inside a page writer run.
TEST_F(BoardingSheet, PageBreaksKeepTheSectionStateAndNeverLeaveAHeaderAlone) {
    RepRequest request;
    request.fillFromDLLStrs("PrintBDS", "T", "x.pdf", "", true, false);
    PrintBDS p;
    p.request = &request;
    boardingtest::drawLegal([&](platform::PageWriter& w) {
        p.report = &w;
        PageFlow pages(w, [&p](bool first) { p.printHeader(first); }, {-1, true});
        p.flow = &pages;
        pages.header(true);
        const double limit = w.pageHeight() - w.marginBottom();
        // Nothing printed since the header: even a block that can never fit stays here.
        EXPECT_FALSE(p.keepLines(1000));
        EXPECT_EQ(w.pageNumber(), 1);

        w.setFont("Times New Roman", 8);
        w.print("x");
        // n lines that end exactly on the page-break line fit.
        w.setYPos(limit - 4 * w.lineHeight());
        EXPECT_FALSE(p.keepLines(4));
        EXPECT_TRUE(p.keepLines(5));
        EXPECT_EQ(w.pageNumber(), 2);
        EXPECT_FALSE(p.keepLines(1000));
        EXPECT_EQ(w.pageNumber(), 2);

        // A line feed past the page-break line: new page, header, and the row's font,
        // bold state and stops as they were.
        w.setFont("Times New Roman", 8);
        w.setBold(true);
        w.clearTabs();
        w.setTab(0.4, platform::Justify::Left, 0.8);
        w.setTab(-1, platform::Justify::Right, 1.8);
        const auto stops = w.tabs();
        w.tab("cell");
        w.setYPos(limit);
        p.newLine();
        EXPECT_EQ(w.pageNumber(), 3);
        EXPECT_EQ(w.fontSize(), 8);
        EXPECT_TRUE(w.bold());
        ASSERT_EQ(w.tabs().size(), stops.size());
        for (size_t i = 0; i < stops.size(); ++i)
            EXPECT_EQ(w.tabs()[i].pos, stops[i].pos);
        EXPECT_EQ(w.nextTab(), 0u);
        EXPECT_LT(w.yPos(), 2.5); // under the header, near the top
    });
}

// Every section bar (shaded and boxed across the sheet, its title in bold 10 pt) is the
// band of its 10 pt line: one line step high, ending where that step ends, with white
// between its top rule and its letters. Only where ink of the line above reaches into
// that band does the bar start lower, half its pen's width below that ink.
TEST_F(BoardingSheet, SectionBarsAreTheirLinesBand) {
    namespace op = platform::op;
    auto& fc = platform::FontCatalog::instance();
    const std::pair<const char*, size_t> sheets[] = {
        {"PrintBDS_v1_full.txt", 11}, {"PrintBDS_v2_full.txt", 8}, {"PrintBDS_v4_full.txt", 10}};
    for (const auto& [name, count] : sheets) {
        SCOPED_TRACE(name);
        RepRequest request;
        request.fillFromDLLStrs("PrintBDS", "Boarding Data Sheet", "x.pdf", fixture(name), true, false);
        PrintBDS sheet;
        sheet.request = &request;
        const platform::Document doc =
            boardingtest::drawLegal([&sheet](platform::PageWriter& w) { sheet.rfPrintBDS(w); });
        size_t bars = 0;
        for (size_t page = 0; page < doc.pages.size(); ++page) {
            platform::FontSpec font;
            double pen = 0.01;
            std::vector<std::pair<double, double>> inkBottoms; // texts so far: baseline, descent's end
            const op::Shade* bar = nullptr;
            for (const platform::Op& o : doc.pages[page].ops) {
                if (auto* f = std::get_if<op::SetFont>(&o)) font = f->font;
                if (auto* p = std::get_if<op::SetPen>(&o)) pen = p->width;
                if (auto* s = std::get_if<op::Shade>(&o); s && s->x1 == 0.25 && s->x2 == 8.25) bar = s;
                auto* t = std::get_if<op::Text>(&o);
                if (!t) continue;
                const double descent = fc.descent(font) / 72;
                if (bar && t->y > bar->y1 && t->y < bar->y2) {
                    SCOPED_TRACE("page " + std::to_string(page + 1) + ", \"" + t->text + "\"");
                    ++bars;
                    const double lh = 10 / 60.0, bottom = t->y + (lh - fc.ascent(font) / 72 + descent) / 2;
                    EXPECT_EQ(font.size, 10);
                    EXPECT_NEAR(bar->y2, bottom, 1e-12);
                    // The ink of the line right above: its texts down to their descent.
                    double aboveY = -1, aboveInk = -1;
                    for (const auto& [y, ink] : inkBottoms)
                        if (y < t->y && y >= aboveY) {
                            aboveInk = y > aboveY ? ink : std::max(aboveInk, ink);
                            aboveY = y;
                        }
                    if (aboveInk > bottom - lh) {
                        EXPECT_NEAR(bar->y1, aboveInk + pen / 2, 1e-12);
                    } else {
                        EXPECT_NEAR(bar->y1, bottom - lh, 1e-12);
                        // At least 4 white rows at 200 dpi under the top rule.
                        const double white = t->y - inktest::inkOf(font, t->text).above - (bar->y1 + pen / 2);
                        EXPECT_GE(white, 0.02);
                    }
                }
                bar = nullptr;
                inkBottoms.emplace_back(t->y, t->y + descent);
            }
        }
        EXPECT_EQ(bars, count);
    }
}

TEST_F(BoardingSheet, EveryDataVersionButThreeAndFivePrintsThisSheet) {
    auto withVersion = [](const std::string& version) {
        std::string cd = version == "none" ? qvtest::mapText({{"anLoanNum", "L1"}})
                                           : qvtest::mapText({{"version", version}, {"anLoanNum", "L1"}});
        return "<>BoardingDataSheet<>" + qvtest::mapText({{"bankName", "B"}, {"classificationData", cd}});
    };
    for (const std::string version : {"1", "2", "4", "6", "0", "-2", "abc", "", "none", "3", "5"}) {
        SCOPED_TRACE(version);
        const Sheet s = printSheet(Road::Jni, withVersion(version));
        if (version == "3") {
            // The version-3 customer sheet (reports/customer): no section of this sheet.
            EXPECT_EQ(s.pdf.all().find("Customer Data Summary"), std::string::npos);
            continue;
        }
        if (version == "5") {
            // The customer sheet of that version is another class.
            EXPECT_EQ(s.pdf.pages, 0);
            continue;
        }
        ASSERT_EQ(s.pdf.pages, 1);
        EXPECT_TRUE(allLegal(s));
        EXPECT_TRUE(hasLine(s.pdf.texts[0], "Customer Data Summary"));
        // Version 4 has its own top box; every other version the usual one.
        EXPECT_EQ(
            hasLine(s.pdf.texts[0], "PCO$ Loan Date Loan Number Collateral Agent Number Svc Center # Svc ST"),
            version == "4");
    }
}
