// The letters library's load and unload, settings, logging and entries.
#include "letters/shell/Qvletterslib.h"

#include <jni.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "letters/engine/Printqvl.h"
#include "letters/shell/Htfile.h"
#include "letters/shell/Qvlconst.h"
#include "platform/font/FontCatalog.h"
#include "platform/vcl/Export.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/NoDestructor.h"
#include "platform/vcl/Paths.h"
#include "xlib/Xvector.h"

namespace qv::letters {

LettersLib& lettersLib() {
    static platform::NoDestructor<LettersLib> lib;
    return *lib;
}

namespace {

using qv::shell::traceLine;

std::string exceptionText(const std::exception& e) {
    return e.what();
}

// Letter data is borrower data: a report names its size, never its content.
std::string dataLength(const std::string& data) {
    return "(" + std::to_string(data.size()) + " bytes)";
}

// Every line for the native host's list leaves through here, escaped as its mini log
// entry is, so that a caller's text cannot break it into lines of its own.
void forwardToHost(QVLLogList* list, const std::string& line) {
    if (list && list->addLine) list->addLine(list->context, platform::escapeControlChars(line).c_str());
}

} // namespace

void logMsg(const std::string& text, bool echo) {
    LettersLib& lib = lettersLib();
    if (lib.testing) lib.miniLog.writeLine(text);
    if (echo) traceLine(text);
    forwardToHost(lib.hostLogList, text);
}

void logException(const std::string& message, const std::string& exceptionText, const std::string& methodName,
                  const std::string& callingText, bool echo) {
    LettersLib& lib = lettersLib();
    auto line = [&](const std::string& text) {
        lib.miniLog.appendLine(text);
        if (echo) traceLine(text);
    };
    line("QVLt: " + message);
    if (!exceptionText.empty()) line("Excp: " + exceptionText);
    if (!methodName.empty()) line("Meth: " + methodName);
    if (!callingText.empty()) line("Call: " + callingText);
    if (lib.sdoSaveArmed) {
        lib.sdoSaveArmed = false;
        // Borrower data is dumped on a failure only when a setting asks for dumps.
        if (lib.saveSDOToFile || lib.testing) {
            XVector letters;
            if (lib.hasRecordedLetterData) letters.fromString(lib.recordedLetterData);
            saveSDO(letters.count() > 0 ? letters.items[0].c_str() : nullptr);
        }
    }
}

void getINIValues() {
    LettersLib& lib = lettersLib();
    lib.curMethodName = "getINIValues";
    lib.testing = false;
    lib.outputPDFs = true;
    lib.bufferSize = kDefaultBufferSize;
    lib.makeIndivPDFs = false;
    lib.saveSDOToFile = false;
    lib.miniLog.setMaxSize(XMiniLog::kDefaultMaxSize);
    std::optional<std::string> path;
    try {
        path = qv::shell::findSettingsFile(kIniFileName);
    } catch (...) {
    }
    try {
        if (path) {
            traceLine(std::string("Current directory: ") + lib.baseFolder);
            traceLine(std::string(kIniFileName) + ": " + *path);
            platform::IniFile ini(*path);
            lib.testing = ini.readBool(kIniSection, kKeyTesting, false);
            lib.outputPDFs = ini.readBool(kIniSection, kKeyOutputPDFs, true);
            long size = ini.readInteger(kIniSection, kKeyBufferSize, long(kDefaultBufferSize));
            lib.makeIndivPDFs = ini.readBool(kIniSection, kKeyMakeIndivPDFs, false);
            lib.saveSDOToFile = ini.readBool(kIniSection, kKeySaveSDOToFile, false);
            lib.miniLog.setMaxSize(XMiniLog::limitFromSetting(
                ini.readInteger(kIniSection, kKeyMiniLogMaxSize, long(XMiniLog::kDefaultMaxSize))));
            // Sizes below the minimum are raised; an absurd size is cut so that the
            // buffer arithmetic stays in range.
            if (size < long(kMinBufferSize)) {
                lib.bufferSize = kMinBufferSize;
                traceLine("BufferSize " + std::to_string(size) + " raised to " +
                          std::to_string(kMinBufferSize));
            } else if (size > long(kMaxBufferSize)) {
                lib.bufferSize = kMaxBufferSize;
                traceLine("BufferSize " + std::to_string(size) + " cut to " + std::to_string(kMaxBufferSize));
            } else {
                lib.bufferSize = size_t(size);
            }
        } else {
            logException("Cannot find .INI file", "", lib.curMethodName, "FileExists", true);
        }
    } catch (const std::exception& e) {
        logException("Method exception", exceptionText(e), lib.curMethodName, "outer try", true);
    }
}

void attachLetters() {
    LettersLib& lib = lettersLib();
    try {
        std::error_code ec;
        lib.baseFolder = std::filesystem::current_path(ec).string();
        lib.sdoSaveArmed = true;
        getINIValues();
        lib.miniLog.setFileName(platform::dllFolder() + kMiniLogName);
        lib.miniLog.setAutoClose(true);
        // The system's font configuration is read once per process: at load, not in the first call.
        try {
            platform::FontCatalog::instance();
        } catch (const std::exception&) {
            // The first call that needs a font reports it.
        }
        if (!lib.buffer.allocate(lib.bufferSize + 1))
            logException("Cannot allocate the output buffer", std::to_string(lib.bufferSize + 1) + " bytes",
                         "DllEntryPoint", "new", true);
    } catch (...) {
        // Loading always succeeds; a call without a buffer fails cleanly.
    }
}

void detachLetters() {
    lettersLib().releaseBuffer();
}

namespace {

// Load and unload of the shared library.
struct LettersLoad {
    LettersLoad() { attachLetters(); }
    ~LettersLoad() { detachLetters(); }
} const lettersLoad;

using qv::shell::JavaText;

// The request as the JVM gave its texts.
std::string requestDump(const JavaText* texts) {
    return texts[0].raw + "\r\n" + texts[1].raw + "\r\n\r\n" + texts[2].raw + "\r\n" + texts[3].raw + "\r\n";
}

// The two print entries: the JNI method of the Java service and the C export for native hosts.
enum class Road { Jni, C };

// The four texts of a print call, as its entry converted them.
struct LetterTexts {
    std::string title, fileName, letterData, templateFolder;
};

// How far one print call got: the bytes the engine reports written, and whether the
// buffer no longer holds the previous call's letters.
struct LettersCall {
    int size = 0;
    bool bufferFilled = false;
};

// The engine takes its texts as C texts: one holding a NUL would reach it cut short there
// while the log showed it whole, so a Java text with a NUL refuses the call. The report
// names the text with an excerpt, the letter data by its size only.
bool refusedForNul(const char* name, const std::string& text, bool letterData) {
    if (text.find('\0') == std::string::npos) return false;
    LettersLib& lib = lettersLib();
    logException(std::string("get params ") + name + " refused: it holds a NUL byte",
                 letterData ? dataLength(text) : platform::dataExcerpt(text), lib.curMethodName, name, true);
    return true;
}

// A call prints only into an output buffer; without one it says so.
bool haveOutputBuffer() {
    LettersLib& lib = lettersLib();
    if (lib.buffer) return true;
    logException("No output buffer", "", lib.curMethodName, "buffer", true);
    return false;
}

// Runs one print call once its entry has read the texts and found the output buffer:
// a fresh engine with the library's settings, the request, the dumps, the print into
// the buffer. Failures of the steps are logged here and the call goes on; others
// reach the entry. `dump` is the request dump's content, written when SaveSDOToFile
// is on (the JNI entry's only).
void printLetters(Road road, const LetterTexts& texts, const std::string* dump, LettersCall& call) {
    LettersLib& lib = lettersLib();
    const bool jni = road == Road::Jni;
    auto engine = std::make_unique<PrintQVL>();
    engine->setOutputPDFs(lib.outputPDFs);
    engine->setMakeIndivPDFs(lib.makeIndivPDFs);
    // Only the JNI entry echoes the engine's lines to standard output.
    if (jni) engine->setTesting(lib.testing);
    // The C entry's engine lines for the host gather here and go out after the job;
    // the shell itself adds nothing to the host's list after the hello line.
    std::vector<std::string> hostLines;
    if (!jni && lib.hostLogList) engine->hostLogList = &hostLines;
    engine->setMiniLog(&lib.miniLog);
    if (!jni) logMsg("* hello from cppPrintLetters", lib.testing);
    try {
        engine->request.fillFromDLLStrs(texts.title.c_str(), texts.fileName.c_str(), texts.letterData.c_str(),
                                        texts.templateFolder.c_str(), lib.outputPDFs);
    } catch (const std::exception& e) {
        // The letter data itself stays out of the log.
        const std::string method = engine->getCurrentMethodName();
        const std::string cp = jni ? "CP=" : "=";
        logException("theLetterTitle" + cp + texts.title, e.what(), method, "fillFromDLLStrs", true);
        logException("theLetterFileName" + cp + texts.fileName, e.what(), method, "fillFromDLLStrs", true);
        logException("theLetterData" + cp + dataLength(texts.letterData), e.what(), method, "fillFromDLLStrs",
                     true);
        logException("theTemplateFolder" + cp + texts.templateFolder, e.what(), method, "fillFromDLLStrs",
                     true);
    }
    if (lib.saveSDOToFile) {
        if (dump) qv::shell::writePrivateFile(lib.baseFolder + kRequestDumpFile, *dump);
        if (engine->request.letterLines.count() > 0) saveSDO(engine->request.letterLines.items[0].c_str());
    }
    try {
        // Until the engine writes its own digit, the answer is "no letters".
        lib.buffer.data()[0] = '0';
        lib.buffer.markWritten(1);
        call.bufferFilled = true;
        call.size = engine->processDLLPrintQVLRequest(lib.buffer, unsigned(lib.bufferSize));
    } catch (const std::exception& e) {
        if (jni)
            logException("processDLLPrintQVLRequest exception", e.what(), engine->getCurrentMethodName(),
                         "dllLetterSize", true);
        else
            logException("cppPrintLetters", e.what(), engine->getCurrentMethodName(),
                         "processDLLPrintQVLRequest", true);
        call.size = 0;
    }
    if (jni) logMsg("dllLetterSize=" + std::to_string(call.size), true);
    try {
        engine.reset();
    } catch (const std::exception& e) {
        logException("Free printQVLObj Exception", e.what(), lib.curMethodName, "delete printQVLObj", true);
    }
    for (const std::string& line : hostLines)
        forwardToHost(lib.hostLogList, line);
}

} // namespace

} // namespace qv::letters

using namespace qv::letters;

QV_EXPORT jbyteArray JNICALL Java_com_ovrin_quorvane_services_QVLettersNative_dllPrintLetters(
    JNIEnv* env, jobject, jstring theLetterTitleCP, jstring theLetterFileNameCP, jstring theLetterDataCP,
    jstring theTemplateFolderCP) {
    LettersLib& lib = lettersLib();
    std::lock_guard<std::mutex> guard(lib.entry);
    jbyteArray result = nullptr;
    try {
        lib.curMethodName = "QVLettersNative_dllPrintLetters";
        lib.sdoSaveArmed = true;
        logMsg("Start " + lib.curMethodName, true);
        LettersCall call;
        bool ok = true;
        bool refused = false; // a text that the engine cannot take whole: nothing is printed
        JavaText texts[4];
        try {
            lib.hasRecordedLetterData = false;
            static const char* const names[4] = {"theLetterTitleCP", "theLetterFileNameCP", "theLetterDataCP",
                                                 "theTemplateFolderCP"};
            jstring strings[4] = {theLetterTitleCP, theLetterFileNameCP, theLetterDataCP,
                                  theTemplateFolderCP};
            for (int i = 0; i < 4; ++i) {
                texts[i] = qv::shell::readJavaText(env, strings[i]);
                if (!texts[i].ok) {
                    ok = false;
                    logException(std::string("get params ") + names[i], "GetStringUTFChars failed",
                                 lib.curMethodName, names[i], true);
                } else if (refusedForNul(names[i], texts[i].text, i == 2)) {
                    refused = true;
                } else if (i == 2) {
                    // Recorded as soon as it is read: a later failure of this call dumps its first letter.
                    lib.recordedLetterData = texts[2].text;
                    lib.hasRecordedLetterData = true;
                }
            }
            try {
                logMsg("theLetterDataCPLen.=" + std::to_string(texts[2].raw.size()) + " bytes", true);
                logMsg("theLetterTitleCP...=" + texts[0].text, true);
                logMsg("theLetterFileNameCP=" + texts[1].text, true);
                logMsg("theTemplateFolderCP=" + texts[3].text, true);
                logMsg("bufferSize.........=" + std::to_string(lib.bufferSize), true);
            } catch (const std::exception& e) {
                logException("show params", e.what(), lib.curMethodName, "show try", true);
            }
            if (!haveOutputBuffer()) ok = false;
            if (ok && !refused) {
                const std::string dump = lib.saveSDOToFile ? requestDump(texts) : std::string();
                printLetters(Road::Jni,
                             {std::move(texts[0].text), std::move(texts[1].text), std::move(texts[2].text),
                              std::move(texts[3].text)},
                             &dump, call);
            }
        } catch (const std::bad_alloc& e) {
            ok = false; // out of memory: the call ends with no result at all
            logException("outer exception", e.what(), lib.curMethodName, "outer try", true);
        } catch (const std::exception& e) {
            logException("outer exception", e.what(), lib.curMethodName, "outer try", true);
        }
        logMsg("End " + lib.curMethodName, true);
        if (ok) {
            int size = call.size;
            if (size < 0 || size_t(size) > lib.bufferSize) size = 0;
            result = env->NewByteArray(jsize(size));
            if (result) {
                if (size > 0)
                    env->SetByteArrayRegion(result, 0, jsize(size),
                                            reinterpret_cast<const jbyte*>(lib.buffer.data()));
            } else {
                env->ExceptionClear();
                logException("* dllPrintLetters: jRetVal", "NewByteArray failed", lib.curMethodName,
                             "NewByteArray", true);
            }
        }
        lib.recordedLetterData.clear();
        lib.hasRecordedLetterData = false;
    } catch (...) {
        // Nothing may reach the JVM; the call ends with what it has.
        lib.recordedLetterData.clear();
        lib.hasRecordedLetterData = false;
    }
    return result;
}

QV_EXPORT char* _cppPrintLetters(char* title, char* fileName, char* letterData, char* templateFolder) {
    static char failed[] = "0";
    LettersLib& lib = lettersLib();
    std::lock_guard<std::mutex> guard(lib.entry);
    // Until the engine has cleared what the previous call wrote, the buffer still holds its letters.
    LettersCall call;
    try {
        lib.curMethodName = "cppPrintLetters";
        auto text = [](const char* s) { return std::string(s ? s : ""); };
        try {
            if (lib.testing) {
                traceLine("Start cppPrintLetters");
                traceLine(text(title));
                traceLine(text(fileName));
                traceLine(text(templateFolder));
            }
        } catch (const std::exception& e) {
            logException("* cppPrintLetters: show params", e.what(), lib.curMethodName, "1st try", true);
        }
        if (!haveOutputBuffer()) return failed;
        printLetters(Road::C, {text(title), text(fileName), text(letterData), text(templateFolder)}, nullptr,
                     call);
        if (lib.testing) traceLine("End cppPrintLetters");
        return lib.buffer.data();
    } catch (...) {
        return call.bufferFilled ? lib.buffer.data() : failed;
    }
}

QV_EXPORT void* _setQVLLogList(void* list) {
    LettersLib& lib = lettersLib();
    std::lock_guard<std::mutex> guard(lib.entry);
    lib.hostLogList = static_cast<QVLLogList*>(list);
    return list;
}

QV_EXPORT const char* _getHelloStr() {
    return "Hello from getHelloStr() in QVLetters.DLL";
}

QV_EXPORT const char* _getTestingStr() {
    LettersLib& lib = lettersLib();
    std::lock_guard<std::mutex> guard(lib.entry);
    return qv::shell::testingText(lib.testing);
}

// Pointers to the stand-alone service's windows; the libraries never create them.
QV_EXPORT void* _FormMain;
QV_EXPORT void* _FormAbout;
QV_EXPORT void* _FormGenSetup;
QV_EXPORT void* _FormSetup;
QV_EXPORT void* _FormPageRange;
QV_EXPORT void* _FormTestLetters;
QV_EXPORT void* _FormPMFind;
QV_EXPORT void* _FormCopyTemplate;
QV_EXPORT void* _FormEditSampleData;
void* _FormMain = nullptr;
void* _FormAbout = nullptr;
void* _FormGenSetup = nullptr;
void* _FormSetup = nullptr;
void* _FormPageRange = nullptr;
void* _FormTestLetters = nullptr;
void* _FormPMFind = nullptr;
void* _FormCopyTemplate = nullptr;
void* _FormEditSampleData = nullptr;
