// The registry of report types (the folder type tables) is the one list: every row
// prints through the library entry, the reports service and its class's print-to-file
// entry; every per-report C export names a row and prints; the service's operations and
// the sample list of scripts/main.sh are the registry's types.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "reports/core/Qvreports.h"
#include "reports/core/Reportdispatch.h"
#include "reports/core/Reprequest.h"
#include "service/ServiceHost.h"
#include "service/reports/Qvreports1.h"
#include "service_e2e.h"
#include "service_support.h"

extern "C" {
// Returns one output record. The first test parses it as two decimal digits for the name length,
// then the name, then eight decimal digits for the data length, then the data.
char* _dllPrintReport(char* reportType, char* title, char* fileName, char* reportData);
// Declares each per-report export with the same four char* arguments. It is undefined straight
// after the list, so the name is used nowhere else.
#define QV_EXPORT_DECL(name) const char* _dll##name(char*, char*, char*, char*);
QV_EXPORT_DECL(PrintTest)
QV_EXPORT_DECL(PrintNewApps)
QV_EXPORT_DECL(PrintLoansInProcess)
QV_EXPORT_DECL(PrintLoansApproved)
QV_EXPORT_DECL(PrintLoansBooked)
QV_EXPORT_DECL(PrintLoansDenied)
QV_EXPORT_DECL(PrintOverride)
QV_EXPORT_DECL(PrintBDS)
QV_EXPORT_DECL(PrintLAR)
QV_EXPORT_DECL(PrintValuePoint)
QV_EXPORT_DECL(PrintILS)
QV_EXPORT_DECL(PrintCNS)
QV_EXPORT_DECL(PrintAppStatusSummary)
QV_EXPORT_DECL(PrintOverrideTracking)
QV_EXPORT_DECL(PrintCharacteristicAnalysis)
QV_EXPORT_DECL(PrintSourcePerformance)
QV_EXPORT_DECL(PrintPopulationStability)
QV_EXPORT_DECL(PrintUnderwritersWorksheet)
#undef QV_EXPORT_DECL
}

namespace {

using namespace servicetest;
using namespace qv::reports;

using Export = const char* (*)(char*, char*, char*, char*);

// The per-report C exports: functions, so they cannot come from the registry.
const std::pair<const char*, Export> kExports[] = {
    {"PrintTest", _dllPrintTest},
    {"PrintNewApps", _dllPrintNewApps},
    {"PrintLoansInProcess", _dllPrintLoansInProcess},
    {"PrintLoansApproved", _dllPrintLoansApproved},
    {"PrintLoansBooked", _dllPrintLoansBooked},
    {"PrintLoansDenied", _dllPrintLoansDenied},
    {"PrintOverride", _dllPrintOverride},
    {"PrintBDS", _dllPrintBDS},
    {"PrintLAR", _dllPrintLAR},
    {"PrintValuePoint", _dllPrintValuePoint},
    {"PrintILS", _dllPrintILS},
    {"PrintCNS", _dllPrintCNS},
    {"PrintAppStatusSummary", _dllPrintAppStatusSummary},
    {"PrintOverrideTracking", _dllPrintOverrideTracking},
    {"PrintCharacteristicAnalysis", _dllPrintCharacteristicAnalysis},
    {"PrintSourcePerformance", _dllPrintSourcePerformance},
    {"PrintPopulationStability", _dllPrintPopulationStability},
    {"PrintUnderwritersWorksheet", _dllPrintUnderwritersWorksheet},
};

// The sample data of the classes whose data file is not named after their report type, or
// whose data picks them among the type's rows.
const std::map<std::string, std::string> kSampleOfClass = {
    {"PrintAppStatus", "PrintNewApps.txt"}, {"PrintASwS", "PrintLoansApproved.txt"},
    {"PrintLAR", "PrintLAR.txt"},           {"PrintLAR2", "PrintLAR2.txt"},
    {"PrintBDS", "PrintBDS_v1_one.txt"},    {"PrintBSV", "PrintBSV_direct.txt"},
    {"PrintBSK", "PrintBSK_full.txt"},      {"PrintUWR", "PrintUWR_full.txt"},
    {"PrintMRS", "PrintMRS_active.txt"},    {"PrintLoanMin", "PrintLoanMinutes.txt"},
};

// sampleOf treats an empty result as "no sample here" and moves on to the next candidate.
std::string sample(const std::string& name) {
    return readFile(std::string(QV_TEST_DATA) + "/reports/" + name);
}

// The class's sample, else the one named after the report type.
std::string sampleOf(const ReportRow& row) {
    // A class in the override map always uses its listed file, even when a file named after the
    // type also exists.
    auto it = kSampleOfClass.find(row.className);
    if (it != kSampleOfClass.end()) return sample(it->second);
    // Tries ".txt" before ".xml", and the first file that is not empty wins. It returns an empty
    // string when neither exists.
    for (const char* ext : {".txt", ".xml"})
        if (std::string text = sample(row.type + std::string(ext)); !text.empty()) return text;
    return {};
}

// The C entries take char*. The pointer lives only as long as s, and the temporaries passed at
// each call site last until the end of that full call.
char* c(const std::string& s) {
    return const_cast<char*>(s.c_str());
}

// Standard output of a shell command.
std::string run(const std::string& command, int* status = nullptr) {
    std::string out;
    // Returns empty output when the process cannot be started, and then leaves *status untouched.
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    // pclose gives the wait status, which is zero only when the command exited with status 0.
    const int rc = ::pclose(p);
    if (status) *status = rc;
    return out;
}

// The document at `path` as the outside tools see it: a clean PDF with pages, or a
// Group 4 TIFF.
void expectDocument(const std::string& path) {
    ASSERT_TRUE(fs::exists(path)) << path;
    int status = -1;
    // "II*" is the little-endian TIFF header. Such files must be reported by tiffinfo with CCITT
    // Group 4 compression.
    if (readFile(path).starts_with("II*")) {
        const std::string info = run("tiffinfo " + path + " 2>&1", &status);
        EXPECT_EQ(status, 0) << info;
        EXPECT_NE(info.find("CCITT Group 4"), std::string::npos) << info;
        return;
    }
    // Any other file must pass qpdf's structure check, and pdfinfo must print a page count.
    run("qpdf --check " + path + " >/dev/null 2>&1", &status);
    EXPECT_EQ(status, 0) << path;
    EXPECT_NE(run("pdfinfo " + path + " 2>/dev/null").find("Pages:"), std::string::npos) << path;
}

// The one document in the output folder whose name starts with `stem`.
std::string outputOf(const std::string& folder, const std::string& stem) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(stem + ".")) return e.path().string();
    // When no file matches, this path does not exist, so expectDocument's existence check fails
    // and names it.
    return folder + "/" + stem + ".missing";
}

class ReportRegistryTest : public ServingTest {
protected:
    ReportRegistryTest() : ServingTest(ServiceFlavour::Reports) {}
    void SetUp() override {
        ServingTest::SetUp();
        host->reports().setOutputDir(path("out"));
        host->reports().setOutputPDFs(true);
        // Saves the working directory so TearDown can restore it before the base fixture cleans
        // up.
        old_ = fs::current_path();
        fs::current_path(dir_); // the library's mini log and settings
    }
    void TearDown() override {
        fs::current_path(old_);
        ServingTest::TearDown();
    }
    // Routes the fixture's requests into the reports service's request handler.
    std::unique_ptr<XQVResponse> dispatch(XQVRequest& r) override {
        return qvReportsProcessRequest(*host, r);
    }
    fs::path old_;
};

TEST_F(ReportRegistryTest, EveryRowPrintsThroughTheLibraryTheServiceAndItsFileEntry) {
    getINIValues();
    const std::vector<ReportRow>& rows = reportDispatch().rows();
    ASSERT_FALSE(rows.empty());
    for (size_t i = 0; i < rows.size(); ++i) {
        const ReportRow& row = rows[i];
        SCOPED_TRACE(std::string(row.type) + " / " + row.className);
        const std::string data = sampleOf(row);
        ASSERT_FALSE(data.empty()) << "no sample data for the class";
        ASSERT_NE(row.filePrinter, nullptr);
        // The row index keeps the three outputs of each row apart in the shared folders.
        const std::string stem = "row" + std::to_string(i);

        // The library entry: one output record of the document.
        char* out = _dllPrintReport(c(row.type), c("Registry"), c(stem + ".pdf"), c(data));
        ASSERT_NE(out, nullptr);
        const std::string nameLength(out, 2);
        // Both length characters must be digits; otherwise stoul could read a prefix and misplace
        // the name.
        ASSERT_EQ(nameLength.find_first_not_of("0123456789"), std::string::npos) << nameLength;
        const std::string name(out + 2, std::stoul(nameLength));
        // With the name "row0.pdf", the record reads "08row0.pdf" followed by eight length digits,
        // and the document bytes start right after them.
        const size_t length = std::stoul(std::string(out + 2 + name.size(), 8));
        EXPECT_GT(length, 3u);
        { std::ofstream(path(name), std::ios::binary).write(out + 2 + name.size() + 8, length); }
        expectDocument(path(name));

        // The service operation of the type.
        XQVRequest serviceRequest = makeRequest(row.type, {"Registry", "svc" + stem, "", data});
        EXPECT_EQ(qvReportsProcessRequest(*host, serviceRequest)->resultCode, 0);
        expectDocument(outputOf(path("out"), "svc" + stem));

        // The class's print-to-file entry itself.
        RepRequest request;
        request.fillFromDLLStrs(row.type, "Registry", "file" + stem, data, true, false);
        request.setOutputFolder(path("out"));
        // Boarding-version rows picked as Version5 are printed to TIFF here instead of PDF.
        if (row.pick == pick::Version5 && row.selector == DataSelector::BoardingVersion) {
            request.setOutputPDF(false);
            request.setOutputTIF(true);
        }
        row.filePrinter(&request, row.mode);
        expectDocument(outputOf(path("out"), "file" + stem));
    }
}

TEST_F(ReportRegistryTest, EveryExportNamesARowAndPrintsIntoTheOutputFolder) {
    getINIValues();
    for (const auto& [name, entry] : kExports) {
        SCOPED_TRACE(name);
        std::string data;
        if (std::string_view(name) != "PrintTest") {
            const auto& rows = reportDispatch().rows();
            // Only the row with the export's own type and pick::Other counts; rows chosen by their
            // data do not.
            const auto row = std::find_if(rows.begin(), rows.end(), [&name = name](const ReportRow& r) {
                return name == std::string_view(r.type) && r.pick == pick::Other;
            });
            ASSERT_NE(row, rows.end()) << "no registry row";
            data = sampleOf(*row);
        }
        const std::string stem = std::string("export") + name;
        // An empty string is the success result of every export.
        EXPECT_STREQ(entry(c(name), c("Export"), c(stem), c(data)), "");
        const std::string file = outputOf(path("out"), stem);
        if (std::string_view(name) == "PrintTest") {
            // The test page is the page stream itself.
            EXPECT_FALSE(readFile(file).empty());
            continue;
        }
        expectDocument(file);
    }
}

// Each operation code appears once, and every code outside the four extra operations is a registry
// type. The second loop checks the reverse: every type is served.
TEST(ReportRegistry, ServiceOperationsAreTheRegistryTypes) {
    std::set<std::string> types;
    for (const ReportRow& row : reportDispatch().rows())
        types.insert(row.type);
    std::set<std::string> printing;
    const std::set<std::string> others = {"ListPrinters", "PrintTest", "GetGeneralSetupInfo",
                                          "SetGeneralSetupInfo"};
    for (const XQVOperation& op : qvReportsOperations()) {
        EXPECT_TRUE(printing.insert(op.opCode).second) << "twice: " << op.opCode;
        if (others.count(op.opCode) == 0) {
            EXPECT_TRUE(types.count(op.opCode)) << op.opCode;
        }
    }
    for (const std::string& type : types)
        EXPECT_TRUE(printing.count(type)) << type;
}

TEST(ReportRegistry, MainScriptPrintsEveryType) {
    // The report types scripts/main.sh prints its samples as (its report_samples).
    const std::string root = std::string(QV_TEST_DATA) + "/../..";
    // The process id in the name keeps runs started at the same time from sharing one script file.
    const std::string script =
        fs::temp_directory_path() / ("qv_samples_" + std::to_string(::getpid()) + ".sh");
    {
        // Sources only the types_of and report_samples function bodies from main.sh, then keeps
        // the first field of each sample line, which is its report type.
        std::ofstream(script)
            << "set -e\nshopt -s nullglob\n"
            << "eval \"$(sed -n '/^types_of()/,/^}/p;/^report_samples()/,/^}/p' \"$1/scripts/main.sh\")\"\n"
            << "report_samples \"$1\" | cut -d' ' -f1\n";
    }
    int status = -1;
    const std::string out = run("bash " + script + " " + root, &status);
    // Removed before the assertion, so a failed run does not leave the script behind.
    fs::remove(script);
    ASSERT_EQ(status, 0) << out;
    std::set<std::string> printed;
    // Splits on newlines. A last line without a trailing newline is not collected.
    for (size_t start = 0, nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
        printed.insert(out.substr(start, nl - start));
    std::set<std::string> types;
    for (const ReportRow& row : reportDispatch().rows())
        types.insert(row.type);
    EXPECT_EQ(printed, types);
}

} // namespace
