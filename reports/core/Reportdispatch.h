#pragma once
// The report-type dispatch of the print entries: the exact report-type text (and, for
// some types, the start of the report data) chooses one report class, which prints one
// output record into the library's buffer.
//
// Each report folder declares its types in one table of ReportRow; the reports shell
// (reports/Reportclasses.cpp) collects the tables into the library's dispatch.
#include <cstddef>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/core/Reprequest.h"

using ReportPrinter = int (*)(RepRequest* request, int mode, char* buffer);

// How the report data chooses among the rows of one report type: by whether item 0
// starts with the status or the register tag, or by the boarding data version.
enum class DataSelector { None, StatusTag, RegisterTag, BoardingVersion };

// The `pick` of a row: the data's answer that chooses it.
namespace pick {
constexpr int Other = 0;  // no selector, data without the tag, any other boarding version
constexpr int Tagged = 1; // data starting with the selector's tag
constexpr int Version3 = 3;
constexpr int Version5 = 5;
} // namespace pick

// One row of a report folder's type table: a report-type text, the report mode, how
// the data chooses, the class that prints it and its printer (null while the class is
// not built, which answers "report class not built: <class>").
struct ReportRow {
    const char* type;
    int mode;
    DataSelector selector;
    int pick;
    const char* className;
    ReportPrinter printer;
};

class ReportDispatch {
public:
    // Makes one report object, lets it print into the buffer, deletes it, and returns
    // the bytes it wrote from the buffer's first byte. Failures pass to the caller.
    // `mode` is the report's mode where it takes one, else ignored.
    using Printer = ReportPrinter;

    // The JNI entry guards each report, keeps its count and logs unknown types; the C
    // entry lets a failing report end the dispatch and says nothing of unknown types.
    enum class Road { Jni, C };

    ReportDispatch() = default;
    // Appends a type table; for a type text or a (type, pick) pair in several tables,
    // the row added first answers.
    void add(std::span<const ReportRow> table) { rows_.insert(rows_.end(), table.begin(), table.end()); }
    // Sets the printer of every row of the class (null: not built).
    void plug(std::string_view className, Printer printer);
    // The printer of the class's first row; null when not built or unknown.
    Printer printerOf(std::string_view className) const;
    const std::vector<ReportRow>& rows() const { return rows_; }

    // Prints the request's report into `buffer` (the library's output buffer) and
    // returns the byte count. A request whose file name holds "/", "\" or ".." is
    // refused with a log line. `testing` adds the traces of the Testing setting.
    int dispatch(RepRequest& request, char* buffer, Road road, bool testing) const;

    // The boarding data version of a report data text: classificationData "version" of a
    // "<>BoardingDataSheet<>" object string; 1 when absent, empty or no whole number.
    static int boardingVersion(const std::string& reportData);
    // A "version" text as a data version: 1 when empty or no whole decimal number.
    static int versionNumber(std::string_view text);

    // Printer for a report class whose print-to-buffer entry takes (request, buffer).
    template <class R, int (R::*Entry)(RepRequest*, char*)>
    static int print(RepRequest* request, int, char* buffer) {
        auto report = std::make_unique<R>();
        return (report.get()->*Entry)(request, buffer);
    }
    // Printer for a report class whose print-to-buffer entry takes (request, mode, buffer).
    template <class R, int (R::*Entry)(RepRequest*, int, char*)>
    static int printMode(RepRequest* request, int mode, char* buffer) {
        auto report = std::make_unique<R>();
        return (report.get()->*Entry)(request, mode, buffer);
    }
    // Printer for the version-5 customer boarding sheet: one object, the credit-bureau
    // pass first, then the sheet with its index record; each pass guarded on its own.
    template <class R> static int printBoardingV5(RepRequest* request, int, char* buffer) {
        auto report = std::make_unique<R>();
        try {
            report->dllPrintBSKReportCBReps(request);
        } catch (...) {
            std::cout << "*** dllPrintBSKReportCBReps exception" << std::endl;
        }
        int count = 0;
        try {
            count = report->dllPrintBSKReport(request, buffer);
        } catch (...) {
            std::cout << "*** dllPrintBSKReport exception" << std::endl;
        }
        return count;
    }

private:
    const ReportRow* find(std::string_view type) const;
    const ReportRow* find(std::string_view type, int pick) const;
    int printRow(const ReportRow* row, RepRequest& request, char* buffer) const;

    std::vector<ReportRow> rows_;
};

// The dispatch of the library entries with every folder's type table; defined by the
// reports shell, so the core names no report folder.
ReportDispatch& reportDispatch();
