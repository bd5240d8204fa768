// The print-to-file entries of the three valuation reports: the PDF in the report
// service's output folder, with the pages of the buffer entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "reports/valuation/Printcns.h"
#include "reports/valuation/Printils.h"
#include "reports/valuation/Printvpr.h"
#include "test_valuation_support.h"

using namespace qv::reports;

using namespace valuationtest;
using qvtest::WorkFolder;
using statustest::ContextScope;
using statustest::fixture;
using statustest::FolderContext;

// Runs each valuation report type's print-to-file method on its vendor fixture and compares the
// PDF it leaves in the output folder with the pages the C entry prints from the same data. The
// table pairs a type string with a lambda; each pass fills a request, points it at the context's
// folder, calls the lambda, reads out/val.PDF back and deletes it.
TEST(ValuationFiles, FileEntriesWriteTheBufferEntrysPages) {
    const struct {
        const char* type;
        std::function<void(RepRequest&)> toFile;
    } entries[] = {
        {"PrintValuePoint", [](RepRequest& r) { PrintVPR().printVPRReport(&r); }},
        {"PrintILS", [](RepRequest& r) { PrintILS().printILSReport(&r); }},
        {"PrintCNS", [](RepRequest& r) { PrintCNS().printCNSReport(&r); }},
    };
    WorkFolder work;
    std::filesystem::create_directory("out");
    FolderContext ctx((work.path() / "out").string());
    ContextScope scope(&ctx);
    for (const auto& e : entries) {
        SCOPED_TRACE(e.type);
        const std::string data = fixture(std::string(e.type) + ".xml");
        RepRequest request;
        request.fillFromDLLStrs(e.type, "Valuation", "val.pdf", data, true, false);
        request.setOutputFolder(ctx.outputFolder());
        e.toFile(request);
        EXPECT_EQ(request.getPageStream(), nullptr);
        // The request asks for val.pdf, but the file entry writes it as val.PDF, and that is the
        // name read back.
        const Pdf file = statustest::readPdf("out/val.PDF");
        EXPECT_TRUE(file.qpdfClean);
        EXPECT_EQ(file.pageSize, kPortraitLetter);
        EXPECT_EQ(file.texts, print(Road::C, e.type, data).texts);
        // Deleted so the next type cannot pass by finding this one's file.
        std::filesystem::remove("out/val.PDF");
    }
}
