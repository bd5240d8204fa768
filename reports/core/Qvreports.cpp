#include "reports/core/Qvreports.h"

#include <jni.h>

#include <climits>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/font/FontCatalog.h"
#include "platform/vcl/Export.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/NoDestructor.h"
#include "platform/vcl/Paths.h"
#include "reports/core/Printtest.h"
#include "reports/core/Reportdispatch.h"
#include "reports/core/Reportlog.h"
#include "reports/core/Reprequest.h"
#include "shell/Libshell.h"
#include "shell/ServiceContext.h"

namespace qv::reports {

namespace {

constexpr char kMiniLogName[] = "QVReportsDLL.LOG";
constexpr char kIniName[] = "QVReports.INI";
constexpr char kSection[] = "QVReports";

using qv::shell::traceLine;

// What a running call uses is never destroyed: a host may exit while a call runs.
QVReportsSettings settings;
static_assert(std::is_trivially_destructible_v<QVReportsSettings>);
platform::NoDestructor<qv::shell::LibraryShell> shell; // the entry lock and the output buffer

// Message boxes of the platform layer end in the mini log.
class MiniLogSink final : public platform::LogSink {
public:
    void line(std::string_view text) override { reportsMiniLog().appendLine(std::string(text)); }
};
platform::NoDestructor<MiniLogSink> miniLogSink;

// Load and unload of the shared library run the attach and detach steps.
struct LibraryLifetime {
    LibraryLifetime() { attachReportsLibrary(); }
    ~LibraryLifetime() { detachReportsLibrary(); }
} libraryLifetime;

// Runs one print call: fill, clear, dump, dispatch. Returns the byte count.
int printReport(const std::string& reportType, const std::string& title, const std::string& fileName,
                const std::string& reportData, ReportDispatch::Road road, const std::string& dumpPath) {
    const bool jni = road == ReportDispatch::Road::Jni;
    char* buffer = shell->buffer.data();
    if (buffer == nullptr) throw std::runtime_error("no output buffer");
    RepRequest request;
    try {
        request.fillFromDLLStrs(reportType, title, fileName, reportData, settings.OutputPDFs,
                                settings.OutputTIFs);
    } catch (...) {
        if (!jni) throw;
        logException("* dllPrintReport: fillFromDLLStrs", currentFailureText(), "");
    }
    // Clears what earlier calls wrote; the records of this one are noted as they are written.
    const qv::shell::OutputBuffer::Call call(shell->buffer);
    const std::string type = request.getReportType();
    if (jni && settings.Testing) traceLine("reportType: " + type);
    if (settings.LogLastReqs > 0) request.saveToFile(dumpPath);
    int count = 0;
    try {
        count = reportDispatch().dispatch(request, buffer, road, settings.Testing);
    } catch (...) {
        // What a failing report class wrote is not known: the next call clears the whole buffer.
        shell->buffer.markWritten(shell->buffer.size());
        throw;
    }
    // Whatever a report class answered, the next call clears it too.
    if (count > 0) shell->buffer.markWritten(static_cast<size_t>(count));
    return count;
}

// A Java string as Windows-1252 bytes; a null string reads as the empty text.
std::string javaText(JNIEnv* env, jstring text) {
    qv::shell::JavaText t = qv::shell::readJavaText(env, text);
    if (!t.ok) throw std::runtime_error("GetStringUTFChars failed");
    return std::move(t.text);
}

jbyteArray emptyJavaArray(JNIEnv* env) {
    jbyteArray array = env->NewByteArray(0);
    if (array == nullptr) env->ExceptionClear();
    return array;
}

std::string safeText(const char* text) {
    return text ? std::string(text) : std::string();
}

// The per-report file exports: each prints its own report (`type`) into the report
// service's output folder; reportType is kept in the request but chooses nothing. They
// print only in a process with a report service, and always answer the empty text.
const char* printFileExport(const char* type, const char* reportType, const char* title, const char* fileName,
                            const char* reportData) {
    static const char kEmpty[] = "";
    const std::string entry = std::string("_dll") + type;
    try {
        std::lock_guard<std::mutex> lock(reportsEntryMutex());
        ServiceContext* service = serviceContext();
        if (service == nullptr) {
            logException("* " + entry + ": no report service, nothing printed", "", safeText(fileName));
            return kEmpty;
        }
        RepRequest request;
        request.fillFromDLLStrs(safeText(reportType), safeText(title), safeText(fileName),
                                safeText(reportData), settings.OutputPDFs, settings.OutputTIFs);
        request.setOutputFolder(service->outputFolder());
        if (std::string_view(type) == "PrintTest") {
            PrintTest().printTestReport(&request);
            return kEmpty;
        }
        ReportDispatch::FileRoad road;
        road.boardingByVersion = false; // the file export prints the standard boarding sheet
        const ReportDispatch::FileOutcome out = reportDispatch().printFile(request, type, road);
        if (out.result == ReportDispatch::FileResult::NotBuilt)
            logException("* " + entry + ": report class not built: " + out.className, "", type);
    } catch (...) {
        logException("* " + entry, currentFailureText(), type);
    }
    return kEmpty;
}

} // namespace

void attachReportsLibrary() {
    try {
        shell->buffer.allocate(RepRequest::kDllBufSize);
        // The system's font configuration is read once per process: at load, not in the first call.
        try {
            platform::FontCatalog::instance();
        } catch (const std::exception&) {
            // The first report that needs a font reports it.
        }
        getINIValues();
        reportsMiniLog().setFileName(kMiniLogName);
        reportsMiniLog().setAutoClose(true);
        platform::setMessageBoxSink(miniLogSink.get());
    } catch (...) {
        // Loading never fails; what could not be set up stays at its default.
    }
}

void detachReportsLibrary() {
    try {
        if (settings.Testing) traceLine("Detaching QVReports.DLL...");
        platform::setMessageBoxSink(nullptr);
        shell->releaseBuffer();
        if (settings.Testing) traceLine("Detached from QVReports.DLL");
    } catch (...) {
    }
}

void getINIValues() {
    settings = QVReportsSettings{};
    reportsMiniLog().setMaxSize(settings.MiniLogMaxSize);
    try {
        const std::optional<std::string> path = qv::shell::findSettingsFile(kIniName);
        if (!path) return;
        platform::IniFile ini(*path);
        settings.Testing = ini.readBool(kSection, "Testing", false);
        settings.OutputPDFs = ini.readBool(kSection, "OutputPDFs", true);
        settings.OutputTIFs = ini.readBool(kSection, "OutputTIFs", false);
        long reqs = ini.readInteger(kSection, "LogLastReqs", 0);
        settings.LogLastReqs = reqs > INT_MAX ? INT_MAX : reqs < INT_MIN ? INT_MIN : static_cast<int>(reqs);
        settings.MiniLogMaxSize = XMiniLog::limitFromSetting(
            ini.readInteger(kSection, "MiniLogMaxSize", long(XMiniLog::kDefaultMaxSize)));
        reportsMiniLog().setMaxSize(settings.MiniLogMaxSize);
    } catch (...) {
        // What was read stays; the rest keeps its default.
    }
}

const QVReportsSettings& reportsSettings() {
    return settings;
}

char* reportsOutputBuffer() {
    return shell->buffer.data();
}

std::mutex& reportsEntryMutex() {
    return shell->entry;
}

} // namespace qv::reports

using namespace qv::reports;

// Windows of the stand-alone service build; the library never sets them.
QV_EXPORT void* _FormMain;
QV_EXPORT void* _Form1;
void* _FormMain = nullptr;
void* _Form1 = nullptr;

QV_EXPORT const char* _getHelloStr() {
    return "Hello from QVReports.DLL";
}

QV_EXPORT const char* _getTestingStr() {
    std::lock_guard<std::mutex> lock(reportsEntryMutex());
    return qv::shell::testingText(settings.Testing);
}

QV_EXPORT const char* _passHelloStr(const char* s) {
    // Readable until this thread's next call of the export.
    thread_local std::string answer;
    try {
        std::lock_guard<std::mutex> lock(reportsEntryMutex());
        answer = "passed string from QVReports.DLL='" + safeText(s) + "'";
    } catch (...) {
        answer.clear();
    }
    return answer.c_str();
}

QV_EXPORT char* _dllPrintReport(char* reportType, char* title, char* fileName, char* reportData) {
    try {
        std::lock_guard<std::mutex> lock(reportsEntryMutex());
        try {
            if (settings.Testing) {
                traceLine("Start dllPrintReport");
                traceLine(platform::dataExcerpt(safeText(reportData)));
                traceLine(safeText(reportType));
                traceLine(safeText(title));
                traceLine(safeText(fileName));
            }
            printReport(safeText(reportType), safeText(title), safeText(fileName), safeText(reportData),
                        ReportDispatch::Road::C, "./SavedReq.TXT");
        } catch (...) {
            logException("* dllPrintReport (C++)", currentFailureText(), "");
        }
        if (settings.Testing) traceLine("End dllPrintReport");
    } catch (...) {
        // Nothing leaves the library; the buffer is returned as it stands.
    }
    return shell->buffer.data();
}

QV_EXPORT jbyteArray JNICALL Java_com_ovrin_quorvane_services_QVReportsNative_dllPrintReport(
    JNIEnv* env, jobject, jstring jReportType, jstring jTitle, jstring jFileName, jstring jReportData) {
    try {
        std::lock_guard<std::mutex> lock(reportsEntryMutex());
        if (settings.Testing) traceLine("Start QVReportsNative.dllPrintReport");
        std::string reportType, title, fileName, reportData;
        bool haveParams = false;
        try {
            reportType = javaText(env, jReportType);
            title = javaText(env, jTitle);
            fileName = javaText(env, jFileName);
            reportData = javaText(env, jReportData);
            haveParams = true;
        } catch (...) {
            logException("* dllPrintReport: get params", currentFailureText(), "");
        }
        if (settings.Testing) {
            try {
                traceLine("RData: " + platform::dataExcerpt(reportData));
                traceLine("RType: " + reportType);
                traceLine("Title: " + title);
                traceLine("FileN: " + fileName);
            } catch (...) {
                logException("* dllPrintReport: show params", currentFailureText(), "");
            }
        }
        int count = 0;
        if (haveParams) {
            try {
                count = printReport(reportType, title, fileName, reportData, ReportDispatch::Road::Jni,
                                    platform::dllFolder() + "SavedReq.TXT");
            } catch (...) {
                logException("* dllPrintReports: exception", currentFailureText(), "");
                traceLine("* QVReports.DLL: dllPrintReports exception");
            }
        }
        if (settings.Testing) traceLine("dllBufSize=" + std::to_string(count));
        // Never copy more than the buffer holds, whatever a report class answered.
        if (count < 0 || size_t(count) > RepRequest::kDllBufSize) {
            logException("* dllPrintReports: result size out of range", std::to_string(count), "");
            count = 0;
        }
        try {
            jbyteArray result = env->NewByteArray(count);
            if (result == nullptr) {
                env->ExceptionClear();
                throw std::runtime_error("NewByteArray failed for " + std::to_string(count) + " bytes");
            }
            if (count > 0)
                env->SetByteArrayRegion(result, 0, count, reinterpret_cast<jbyte*>(shell->buffer.data()));
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
                throw std::runtime_error("SetByteArrayRegion failed");
            }
            if (settings.Testing) {
                traceLine("End QVReportsNative.dllPrintReport");
                qv::shell::writePrivateFile(
                    platform::dllFolder() + "TestingDLLBuf.TXT",
                    std::string_view(shell->buffer.data(), static_cast<size_t>(count)));
            }
            return result;
        } catch (...) {
            logException("* dllPrintReport jRetVal", currentFailureText(), "");
        }
    } catch (...) {
        // Nothing leaves the library.
    }
    return emptyJavaArray(env);
}

// Per-report file exports (see printFileExport).
#define QV_FILE_EXPORT(name)                                                                                 \
    QV_EXPORT const char* _dll##name(char* reportType, char* title, char* fileName, char* reportData) {      \
        return printFileExport(#name, reportType, title, fileName, reportData);                              \
    }
QV_FILE_EXPORT(PrintTest)
QV_FILE_EXPORT(PrintNewApps)
QV_FILE_EXPORT(PrintLoansInProcess)
QV_FILE_EXPORT(PrintLoansApproved)
QV_FILE_EXPORT(PrintLoansBooked)
QV_FILE_EXPORT(PrintLoansDenied)
QV_FILE_EXPORT(PrintOverride)
QV_FILE_EXPORT(PrintBDS)
QV_FILE_EXPORT(PrintLAR)
QV_FILE_EXPORT(PrintValuePoint)
QV_FILE_EXPORT(PrintILS)
QV_FILE_EXPORT(PrintCNS)
QV_FILE_EXPORT(PrintAppStatusSummary)
QV_FILE_EXPORT(PrintOverrideTracking)
QV_FILE_EXPORT(PrintCharacteristicAnalysis)
QV_FILE_EXPORT(PrintSourcePerformance)
QV_FILE_EXPORT(PrintPopulationStability)
QV_FILE_EXPORT(PrintUnderwritersWorksheet)
#undef QV_FILE_EXPORT
