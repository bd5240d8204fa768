#pragma once
// The report-type dispatch of the print entries: the exact report-type text (and, for
// some types, the start of the report data) chooses one report class, which prints one
// output record into the library's buffer.
//
// Report classes are plugged in by explicit calls (ReportDispatch::plug), made in
// Reportclasses.cpp; a class not plugged in yet answers like a failing report.
#include <array>
#include <cstddef>
#include <iostream>
#include <memory>
#include <string>

#include "reports/core/Reprequest.h"

enum class ReportClass {
    PrintUWR,
    PrintAppStatus,
    PrintASwS,
    PrintOverride,
    PrintBDS,
    PrintBSV,
    PrintBSK,
    PrintLAR,
    PrintLAR2,
    PrintVPR,
    PrintILS,
    PrintCNS,
    PrintASR,
    PrintOTR,
    PrintCAR,
    PrintSPR,
    PrintPSR,
    PrintMRS,
    PrintLoanMin,
    Count
};

class ReportDispatch {
public:
    // Makes one report object, lets it print into the buffer, deletes it, and returns
    // the bytes it wrote from the buffer's first byte. Failures pass to the caller.
    // `mode` is the report's mode where it takes one, else ignored.
    using Printer = int (*)(RepRequest* request, int mode, char* buffer);

    // The JNI entry guards each report, keeps its count and logs unknown types; the C
    // entry lets a failing report end the dispatch and says nothing of unknown types.
    enum class Road { Jni, C };

    ReportDispatch() = default;
    void plug(ReportClass cls, Printer printer) { printers[static_cast<size_t>(cls)] = printer; }
    Printer printerOf(ReportClass cls) const { return printers[static_cast<size_t>(cls)]; }
    static const char* className(ReportClass cls);

    // Prints the request's report into `buffer` (the library's output buffer) and
    // returns the byte count. A request whose file name holds "/", "\" or ".." is
    // refused with a log line. `testing` adds the traces of the Testing setting.
    int dispatch(RepRequest& request, char* buffer, Road road, bool testing) const;

    // The boarding data version of a report data text: classificationData "version" of a
    // "<>BoardingDataSheet<>" object string; 1 when absent, empty or no whole number.
    static int boardingVersion(const std::string& reportData);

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
    int printClass(ReportClass cls, RepRequest& request, int mode, char* buffer) const;

    std::array<Printer, static_cast<size_t>(ReportClass::Count)> printers{};
};

// The dispatch of the library entries, with every report class built so far plugged in.
ReportDispatch& reportDispatch();
