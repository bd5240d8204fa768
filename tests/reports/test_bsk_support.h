#pragma once
// Shared by the summary sheet tests (PrintBSK, version-5 boarding data): draw the sheet
// (or its credit-bureau pass) from a data text into a page stream, render that stream
// as a PDF and read the page texts back with pdftotext -raw ("Printed:" stamp masked).
// Files are written in the current folder: use it under a qvtest::WorkFolder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/PdfRenderer.h"
#include "platform/vcl/Stream.h"
#include "reports/core/Reprequest.h"
#include "reports/customer/Printbsk.h"
#include "test_status_support.h"

namespace bsktest {

struct Pages {
    std::vector<std::string> texts; // one per page, stamp masked
    std::string out;                // what the pass wrote to standard output
    std::string all() const {
        std::string t;
        for (const auto& p : texts)
            t += p;
        return t;
    }
};

// Renders a page stream as a PDF and reads its page texts back.
inline std::vector<std::string> textsOf(const platform::MemoryStream& stream) {
    if (stream.size() == 0) return {};
    platform::PdfRenderer().renderToFile(stream.data(), size_t(stream.size()), "bsk-pages.pdf");
    return statustest::readPdf("bsk-pages.pdf").texts;
}

// Draws one pass of PrintBSK over `data` (the whole report data text; empty: the demo
// data) into `stream`: the sheet (rfPrintBSK) by default, or the credit-bureau pass
// (rfPrintBSKCBReps). Only the pages are drawn: no TIFF, no bitmap files. Returns what
// the pass wrote to standard output.
inline std::string recordPass(const std::string& data, platform::MemoryStream& stream,
                              qv::reports::PrintBSK::Handler handler = &qv::reports::PrintBSK::rfPrintBSK,
                              const std::string& title = "Boarding Summary") {
    qv::reports::RepRequest request;
    request.fillFromDLLStrs("PrintBDS", title, "bsk.TIF", data, false, true);
    qv::reports::PrintBSK sheet;
    sheet.request = &request;
    testing::internal::CaptureStdout();
    if (handler == &qv::reports::PrintBSK::rfPrintBSK) sheet.readRequestData();
    try {
        sheet.recordPages(stream, handler);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the pass failed: " << e.what();
    }
    return testing::internal::GetCapturedStdout();
}

// The page texts of one pass (recordPass).
inline Pages pageTexts(const std::string& data,
                       qv::reports::PrintBSK::Handler handler = &qv::reports::PrintBSK::rfPrintBSK,
                       const std::string& title = "Boarding Summary") {
    Pages pages;
    platform::MemoryStream stream;
    pages.out = recordPass(data, stream, handler, title);
    pages.texts = textsOf(stream);
    return pages;
}

// Runs `body` as the page handler of a LETTER writer (half-inch margins) after
// PrintBSK::startPass, so the drawing helpers and a single section can be drawn alone;
// the sheet's data and classification are the caller's. Returns the page texts.
inline Pages drawWith(qv::reports::PrintBSK& sheet, const std::function<void()>& body) {
    platform::PageWriter writer;
    platform::MemoryStream stream;
    writer.setStream(&stream);
    writer.selectPaper("LETTER");
    writer.setMargins(0.5, 0.5, 0.5, 0.5);
    writer.onPrint = [&](platform::PageWriter& w) {
        sheet.startPass(w);
        body();
    };
    Pages pages;
    testing::internal::CaptureStdout();
    try {
        writer.execute();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the drawing failed: " << e.what();
    }
    pages.out = testing::internal::GetCapturedStdout();
    sheet.report = nullptr;
    pages.texts = textsOf(stream);
    return pages;
}

// A "<>TableTransaction<>" text with these field names and record texts.
inline std::string tableText(std::initializer_list<std::string> fields,
                             const std::vector<std::string>& records) {
    return "<>TableTransaction<>" +
           qvtest::mapText({{"tableName", "T"},
                            {"fields", statustest::listOf(std::vector<std::string>(fields))},
                            {"records", statustest::listOf(records)}});
}
// A record whose values are named (recordData), or given by position (cd).
inline std::string namedRecord(std::initializer_list<std::pair<std::string, std::string>> values) {
    return "<>TableRecord<>" + qvtest::mapText({{"recordData", qvtest::mapText(values)}});
}
inline std::string positionalRecord(std::initializer_list<std::string> values) {
    return "<>TableRecord<>" +
           qvtest::mapText({{"cd", statustest::listOf(std::vector<std::string>(values))}});
}

// The lines of all pages, in order.
inline std::vector<std::string> allLines(const Pages& pages) {
    std::vector<std::string> out;
    for (const auto& page : pages.texts)
        for (auto& line : statustest::lines(page))
            out.push_back(line);
    return out;
}

// A version-5 boarding data text with these classificationData entries (version "5"
// added) and borrower map texts.
inline std::string boardingV5(std::initializer_list<std::pair<std::string, std::string>> classification,
                              const std::vector<std::string>& borrowers = {}) {
    std::string cd = mapBegin;
    cd += std::string("version") + keySep + "5";
    for (const auto& [k, v] : classification)
        cd += std::string(itemSep) + " " + k + keySep + v;
    cd += mapEnd;
    std::string body = mapBegin;
    body += std::string("classificationData") + keySep + cd;
    if (!borrowers.empty())
        body += std::string(itemSep) + " borrowers" + keySep + statustest::listOf(borrowers);
    body += mapEnd;
    return "<>BoardingDataSheet<>" + body;
}

} // namespace bsktest
