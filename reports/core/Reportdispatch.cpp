/*
 * Turns a request's report type into one printed report. find looks the type up by its exact text,
 * choose reads that row's data selector to pick among the type's rows, and printRow calls the
 * chosen printer into the output buffer. printFile makes the same choice but runs the class's
 * print-to-file entry instead. For version-5 boarding data, choose also switches the request to
 * TIFF, so it must run before anything prints. Through guarded, the JNI road logs a failing step
 * and goes on, while the C road passes the failure to the entry.
 */
#include "reports/core/Reportdispatch.h"

#include <charconv>
#include <exception>
#include <functional>
#include <string_view>

#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "reports/core/Objectstring.h"
#include "reports/core/Qvrconsts.h"
#include "reports/core/Reportlog.h"
#include "shell/Libshell.h"
#include "xlib/Xmap.h"

namespace qv::reports {

namespace {

constexpr char kReportCall[] = "* dllPrintReport:report call";

// On the JNI road a failure of `step` is logged under `context` with the report type
// and the dispatch goes on; on the C road it passes to the entry.
void guarded(ReportDispatch::Road road, const std::string& context, const std::string& reportType,
             const std::function<void()>& step) {
    // On the C road nothing is caught, so a failure ends the whole dispatch at the entry.
    if (road == ReportDispatch::Road::C) {
        step();
        return;
    }
    try {
        step();
    } catch (...) {
        logException(context, currentFailureText(), reportType);
    }
}

// The first `n` bytes of item 0 (the whole item when shorter; empty without items).
std::string dataPrefix(const RepRequest& request, size_t n) {
    // substr clamps n to the item's length, so a 10-byte item asked for 26 bytes comes back whole.
    return request.firstDataItem().substr(0, n);
}

// An empty name is no escape: the report class answers for it.
bool unsafeFileName(const std::string& name) {
    // A refused name makes dispatch log one line and answer 0 bytes before any report class runs.
    return !name.empty() && !platform::isSafeDataName(name);
}

} // namespace

void ReportDispatch::plug(std::string_view className, Printer printer) {
    // Every row naming the class gets the printer, not just the first; a class with no rows
    // changes nothing.
    for (ReportRow& row : rows_)
        if (className == row.className) row.printer = printer;
}

ReportDispatch::Printer ReportDispatch::printerOf(std::string_view className) const {
    for (const ReportRow& row : rows_)
        if (className == row.className) return row.printer;
    return nullptr;
}

const ReportRow* ReportDispatch::find(std::string_view type) const {
    // The first matching row wins, which keeps add's rule that the table added first answers.
    for (const ReportRow& row : rows_)
        if (type == row.type) return &row;
    return nullptr;
}

const ReportRow* ReportDispatch::find(std::string_view type, int choice) const {
    for (const ReportRow& row : rows_)
        if (type == row.type && row.pick == choice) return &row;
    return nullptr;
}

int ReportDispatch::boardingVersion(const std::string& reportData) {
    // Data without the boarding tag counts as version 1, the standard sheet.
    if (!ObjectString::hasTag(reportData, kTagBoardingDataSheet)) return 1;
    XMap classification(ObjectString::body(reportData, kTagBoardingDataSheet).get("classificationData"));
    return versionNumber(classification.get("version"));
}

int ReportDispatch::versionNumber(std::string_view text) {
    if (text.empty()) return 1;
    std::string_view digits = text;
    // from_chars takes no leading '+', so it is stripped here; "+3" reads as 3.
    if (digits.front() == '+') digits.remove_prefix(1);
    int version = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
    // A partly read text is refused: "5" gives 5, while "5.0", "5a" and a lone "+" all give 1.
    if (err != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 1;
    return version;
}

int ReportDispatch::printRow(const ReportRow* row, RepRequest& request, char* buffer) const {
    // A null row means the type has no row for the data's answer; a null printer means the class
    // was not plugged. Both log one line and answer 0 bytes.
    if (row == nullptr || row->printer == nullptr) {
        logException(std::string("* dllPrintReport: report class not built: ") + (row ? row->className : "?"),
                     "", request.getReportType());
        return 0;
    }
    return row->printer(&request, row->mode, buffer);
}

ReportDispatch::Choice ReportDispatch::choose(RepRequest& request, std::string_view type,
                                              const ReportRow& entry, bool boardingByVersion) const {
    switch (entry.selector) {
    case DataSelector::None:
        return {&entry, pick::Other, false, kReportCall};
    case DataSelector::StatusTag:
    case DataSelector::RegisterTag: {
        const bool status = entry.selector == DataSelector::StatusTag;
        const std::string_view tag = status ? kTagAppStatusDataWithScore : kTagNewLoanApplicationRegister;
        const std::string prefix = dataPrefix(request, tag.size());
        if (prefix.empty()) return {nullptr, pick::Other, true, ""}; // no report data: nothing to print
        // Item 0's prefix, cut to the tag's length, picks Tagged when it equals the tag and Other
        // otherwise.
        const int choice = prefix == tag ? pick::Tagged : pick::Other;
        return {find(type, choice), choice, false,
                (status ? "* dllPrintReport:checkASStr=" : "* dllPrintReport:report checkLARStr=") + prefix};
    }
    case DataSelector::BoardingVersion:
        break;
    }
    // Without boardingByVersion the version stays 1, so the standard sheet (pick Other) is chosen.
    const int version = boardingByVersion ? boardingVersion(request.firstDataItem()) : 1;
    if (version == 3)
        return {find(type, pick::Version3), pick::Version3, false, std::string(kReportCall) + " VRD"};
    if (version == 5) {
        // The customer sheet is always a TIFF; the file name keeps the extension it got.
        request.setOutputPDF(false);
        request.setOutputTIF(true);
        return {find(type, pick::Version5), pick::Version5, false, std::string(kReportCall) + " KORV"};
    }
    // Any other version, for example 2 or 4, falls to the Other row, and the version is kept in
    // the log context.
    return {find(type, pick::Other), pick::Other, false,
            std::string(kReportCall) + " bdsVersion=" + std::to_string(version)};
}

int ReportDispatch::dispatch(RepRequest& request, char* buffer, Road road, bool testing) const {
    const std::string reportType = request.getReportType();
    // This is the type's first row. choose may still pick another row of the same type.
    const ReportRow* entry = find(reportType);
    if (entry == nullptr) {
        if (road == Road::Jni) {
            logException("* dllPrintReports: Unknown reportType:", reportType, "");
            qv::shell::traceLine("* QVReports.DLL: dllPrintReports: Unknown reportType: " + reportType);
        }
        return 0;
    }
    if (unsafeFileName(request.getFileName())) {
        // The name comes from the caller and must stay a plain name in the work folder.
        logException("* dllPrintReport: output file name refused",
                     platform::dataExcerpt(request.getFileName()), reportType);
        return 0;
    }

    int count = 0;
    // The outer guard covers choose, which parses the boarding data. The inner guard covers only
    // the print, so a failing print is logged under the choice's context and count stays 0.
    guarded(road, kReportCall, reportType, [&] {
        const Choice choice = choose(request, reportType, *entry, true);
        // Without report data nothing prints and the dispatch answers 0.
        if (choice.noData) return;
        const bool customerSheet =
            entry->selector == DataSelector::BoardingVersion && choice.pick == pick::Version5;
        if (testing && customerSheet) qv::shell::traceLine("BSK for KORV:");
        guarded(road, choice.context, reportType, [&] { count = printRow(choice.row, request, buffer); });
        if (testing && customerSheet) qv::shell::traceLine("BSK done, dllBufSize: " + std::to_string(count));
    });
    return count;
}

ReportDispatch::FileOutcome ReportDispatch::printFile(RepRequest& request, std::string_view type,
                                                      FileRoad road) const {
    const ReportRow* entry = find(type);
    // An unknown type answers the default outcome, Unknown.
    if (entry == nullptr) return {};
    const Choice choice = choose(request, type, *entry, road.boardingByVersion);
    if (choice.noData) return {FileResult::NoData, ""};
    if (entry->selector == DataSelector::BoardingVersion && choice.pick == pick::Version5)
        request.setDeleteWorkFiles(road.deleteWorkFiles);
    const ReportRow* row = choice.row;
    // A type with no row for the data's answer is reported as Unknown too.
    if (row == nullptr) return {};
    if (row->filePrinter == nullptr) return {FileResult::NotBuilt, row->className};
    row->filePrinter(&request, row->mode);
    return {FileResult::Printed, row->className};
}

} // namespace qv::reports
