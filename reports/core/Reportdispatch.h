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

namespace qv::reports {

using ReportPrinter = int (*)(RepRequest* request, int mode, char* buffer);
// The print-to-file entry of a report class: into the report service's output folder.
using ReportFilePrinter = void (*)(RepRequest* request, int mode);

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
// not built, which answers "report class not built: <class>"), and its print-to-file
// entry (null while it has none).
struct ReportRow {
    const char* type;
    int mode;
    DataSelector selector;
    int pick;
    const char* className;
    ReportPrinter printer;
    ReportFilePrinter filePrinter = nullptr;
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

    // The file road: how the service operations and the per-report file exports choose.
    struct FileRoad {
        // The service chooses the boarding sheet by the data version; the file export
        // always prints the standard sheet.
        bool boardingByVersion = true;
        // The version-5 sheet's work files are deleted after the TIFF conversion.
        bool deleteWorkFiles = true;
    };
    enum class FileResult {
        Printed,  // the class's print-to-file entry ran
        NoData,   // a type chosen by its data had none: nothing printed
        NotBuilt, // the chosen class has no print-to-file entry yet
        Unknown   // no row for the type
    };
    struct FileOutcome {
        FileResult result = FileResult::Unknown;
        const char* className = ""; // the chosen class, for a log line
    };
    // Prints the request's report with the print-to-file entry of the class the type
    // (and the data) choose. Failures of the class pass to the caller.
    FileOutcome printFile(RepRequest& request, std::string_view type, FileRoad road) const;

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

    // Print-to-file entry of a report class that takes (request).
    template <class R, void (R::*Entry)(RepRequest*)> static void printFile(RepRequest* request, int) {
        auto report = std::make_unique<R>();
        (report.get()->*Entry)(request);
    }
    // Print-to-file entry of a report class that takes (request, mode).
    template <class R, void (R::*Entry)(RepRequest*, int)>
    static void printFileMode(RepRequest* request, int mode) {
        auto report = std::make_unique<R>();
        (report.get()->*Entry)(request, mode);
    }
    // Print-to-file entry of the version-5 customer boarding sheet: one object, the
    // credit-bureau pass first (it fills the sheet's data), then the sheet.
    template <class R> static void printFileBoardingV5(RepRequest* request, int) {
        auto report = std::make_unique<R>();
        report->dllPrintBSKReportCBReps(request);
        report->printBSKReport(request);
    }

private:
    // The row the request's data chooses among the type's rows, for both roads.
    struct Choice {
        const ReportRow* row = nullptr; // null: the type has no row for the data's answer
        int pick = pick::Other;
        bool noData = false; // a type chosen by its data had none
        std::string context; // the log context of a failing print on the JNI road
    };
    // Reads the data selector of `entry` (the type's first row); the version-5 boarding
    // data also switches the request to TIFF. Without `boardingByVersion` the boarding
    // type prints the standard sheet.
    Choice choose(RepRequest& request, std::string_view type, const ReportRow& entry,
                  bool boardingByVersion) const;
    const ReportRow* find(std::string_view type) const;
    const ReportRow* find(std::string_view type, int pick) const;
    int printRow(const ReportRow* row, RepRequest& request, char* buffer) const;

    std::vector<ReportRow> rows_;
};

// The dispatch of the library entries with every folder's type table; defined by the
// reports shell, so the core names no report folder.
ReportDispatch& reportDispatch();

} // namespace qv::reports
