#pragma once
// The reports library shell: what loading and unloading the library does, the
// settings read at load ("QVReports.INI", section "QVReports"), the output buffer, and
// the lock that keeps calls of the entries from overlapping.
#include <cstdint>
#include <mutex>
#include <string>

#include "xlib/Xminilog.h"

namespace qv::reports {

struct QVReportsSettings {
    bool Testing = false;
    bool OutputPDFs = true;
    bool OutputTIFs = false;
    int LogLastReqs = 0;
    uint64_t MiniLogMaxSize = XMiniLog::kDefaultMaxSize; // bytes; the mini log starts afresh past it
};

// Process attach: allocates the output buffer, reads the settings, names the mini log.
// Never fails; a step that fails is skipped.
void attachReportsLibrary();
// Process detach: frees the output buffer.
void detachReportsLibrary();

// Reads "./dll/QVReports.INI", else "./QVReports.INI", into the settings; defaults
// for a missing file, key or a value that is no integer.
void getINIValues();
const QVReportsSettings& reportsSettings();

// The library's output buffer of RepRequest::kDllBufSize bytes (nullptr when it could
// not be allocated or after unload).
char* reportsOutputBuffer();

// Held for the whole of every entry call.
std::mutex& reportsEntryMutex();

} // namespace qv::reports
