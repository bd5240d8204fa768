#include "reports/core/Qvreports.h"

#include <jni.h>
#include <sys/stat.h>

#include <climits>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "platform/vcl/Encoding.h"
#include "platform/vcl/Export.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/Stream.h"
#include "reports/core/Reportdispatch.h"
#include "reports/core/Reportlog.h"
#include "reports/core/Reprequest.h"

namespace {

const std::string kMiniLogName = "QVReportsDLL.LOG";
const std::string kIniName = "QVReports.INI";
const std::string kSection = "QVReports";

QVReportsSettings settings;
std::unique_ptr<char[]> outputBuffer;

// Message boxes of the platform layer end in the mini log.
class MiniLogSink final : public platform::LogSink {
public:
    void line(std::string_view text) override { reportsMiniLog().appendLine(std::string(text)); }
};
MiniLogSink miniLogSink;

// Load and unload of the shared library run the attach and detach steps.
struct LibraryLifetime {
    LibraryLifetime() { attachReportsLibrary(); }
    ~LibraryLifetime() { detachReportsLibrary(); }
} libraryLifetime;

void traceLine(const std::string& text) {
    std::cout << text << std::endl;
}

// Writes a diagnostic file that only its setting asks for; it may carry report data.
void writePrivateFile(const std::string& path, const char* data, size_t size) {
    try {
        platform::FileStream file(path, platform::FileStream::Mode::Create, 0600);
        ::chmod(path.c_str(), 0600);
        if (size > 0) file.write(data, size);
    } catch (const std::exception&) {
        // A dump that cannot be made is skipped.
    }
}

// Runs one print call: fill, clear, dump, dispatch. Returns the byte count.
int printReport(const std::string& reportType, const std::string& title, const std::string& fileName,
                const std::string& reportData, ReportDispatch::Road road, const std::string& dumpPath) {
    const bool jni = road == ReportDispatch::Road::Jni;
    char* buffer = outputBuffer.get();
    if (buffer == nullptr) throw std::runtime_error("no output buffer");
    RepRequest request;
    try {
        request.fillFromDLLStrs(reportType, title, fileName, reportData, settings.OutputPDFs,
                                settings.OutputTIFs);
    } catch (...) {
        if (!jni) throw;
        logException("* dllPrintReport: fillFromDLLStrs", currentFailureText(), "");
    }
    std::fill_n(buffer, RepRequest::kDllBufClearSize, '\0');
    const std::string type = request.getReportType();
    if (jni && settings.Testing) traceLine("reportType: " + type);
    if (settings.LogLastReqs > 0) request.saveToFile(dumpPath);
    return reportDispatch().dispatch(request, buffer, road, settings.Testing);
}

// A Java string as Windows-1252 bytes; a null string reads as the empty text.
std::string javaText(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const char* utf = env->GetStringUTFChars(text, nullptr);
    if (utf == nullptr) {
        env->ExceptionClear();
        throw std::runtime_error("GetStringUTFChars failed");
    }
    std::string converted;
    try {
        converted = platform::modifiedUtf8ToCp1252(utf);
    } catch (...) {
        env->ReleaseStringUTFChars(text, utf);
        throw;
    }
    env->ReleaseStringUTFChars(text, utf);
    return converted;
}

jbyteArray emptyJavaArray(JNIEnv* env) {
    jbyteArray array = env->NewByteArray(0);
    if (array == nullptr) env->ExceptionClear();
    return array;
}

std::string safeText(const char* text) {
    return text ? std::string(text) : std::string();
}

} // namespace

void attachReportsLibrary() {
    try {
        outputBuffer.reset(new (std::nothrow) char[RepRequest::kDllBufSize]);
        getINIValues();
        reportsMiniLog().setFileName(kMiniLogName);
        reportsMiniLog().setAutoClose(true);
        platform::setMessageBoxSink(&miniLogSink);
    } catch (...) {
        // Loading never fails; what could not be set up stays at its default.
    }
}

void detachReportsLibrary() {
    try {
        if (settings.Testing) traceLine("Detaching QVReports.DLL...");
        platform::setMessageBoxSink(nullptr);
        outputBuffer.reset();
        if (settings.Testing) traceLine("Detached from QVReports.DLL");
    } catch (...) {
    }
}

void getINIValues() {
    settings = QVReportsSettings{};
    try {
        // Settings files may be spelt in any case on disk; "./dll/" wins over "./".
        std::optional<std::string> path = platform::findFile("./dll", kIniName);
        if (!path) path = platform::findFile(".", kIniName);
        if (!path) return;
        platform::IniFile ini(*path);
        settings.Testing = ini.readBool(kSection, "Testing", false);
        settings.OutputPDFs = ini.readBool(kSection, "OutputPDFs", true);
        settings.OutputTIFs = ini.readBool(kSection, "OutputTIFs", false);
        long reqs = ini.readInteger(kSection, "LogLastReqs", 0);
        settings.LogLastReqs = reqs > INT_MAX ? INT_MAX : reqs < INT_MIN ? INT_MIN : static_cast<int>(reqs);
    } catch (...) {
        // What was read stays; the rest keeps its default.
    }
}

const QVReportsSettings& reportsSettings() {
    return settings;
}

char* reportsOutputBuffer() {
    return outputBuffer.get();
}

std::mutex& reportsEntryMutex() {
    static std::mutex mutex;
    return mutex;
}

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
    return settings.Testing ? "Testing is true" : "Testing is false";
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
    return outputBuffer.get();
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
                env->SetByteArrayRegion(result, 0, count, reinterpret_cast<jbyte*>(outputBuffer.get()));
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
                throw std::runtime_error("SetByteArrayRegion failed");
            }
            if (settings.Testing) {
                traceLine("End QVReportsNative.dllPrintReport");
                writePrivateFile(platform::dllFolder() + "TestingDLLBuf.TXT", outputBuffer.get(),
                                 static_cast<size_t>(count));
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
