#pragma once
// The letters library's process-wide state: settings read at load, the output
// buffer, the mini log, the current method name and the recorded call texts; the
// shell's two log operations. Everything here is used under the library's entry lock
// (`entry`, with the buffer, from the shared shell layer).
#include <cstddef>
#include <string>

#include "letters/shell/QVLetters.h"
#include "shell/Libshell.h"
#include "xlib/Xminilog.h"

namespace qv::letters {

inline constexpr size_t kDefaultBufferSize = 16000000;
inline constexpr size_t kMinBufferSize = 100000;
inline constexpr size_t kMaxBufferSize = 99999999;

struct LettersLib : qv::shell::LibraryShell {
    // Settings.
    bool testing = false;
    bool outputPDFs = true;
    size_t bufferSize = kDefaultBufferSize;
    bool makeIndivPDFs = false;
    bool saveSDOToFile = false;

    // The output buffer (inherited) holds bufferSize + 1 bytes, or none when they could not be had.
    std::string baseFolder;
    std::string curMethodName;
    XMiniLog miniLog;
    // The letter data of the running JNI call (for the dump on a first failure).
    std::string recordedLetterData;
    bool hasRecordedLetterData = false;
    bool sdoSaveArmed = true;
    QVLLogList* hostLogList = nullptr;
};

LettersLib& lettersLib();

// Load and unload steps (the library's static object runs them; tests call them to
// load again with other settings).
void attachLetters();
void detachLetters();
void getINIValues();

void logMsg(const std::string& text, bool echo);
void logException(const std::string& message, const std::string& exceptionText, const std::string& methodName,
                  const std::string& callingText, bool echo);
// Dumps one letter's map text to base folder + "/dll/QVLetSDOData.QVD"; 0 when saved.
int saveSDO(const char* data);

} // namespace qv::letters
