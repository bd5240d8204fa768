#pragma once
// The reports library's failure log: its mini log "QVReportsDLL.LOG", named at load.
// currentFailureText (xlib) gives the "Exc: " text of a failure being handled.
#include <string>

#include "xlib/Failuretext.h"
#include "xlib/Xminilog.h"

namespace qv::reports {

// The library's one mini log (closed, no file name until the library names it).
XMiniLog& reportsMiniLog();

// Writes one failure: "QVR: " + context, then "Exc: " + exceptionText and
// "Mth: " + methodText when they are not empty.
void logException(const std::string& context, const std::string& exceptionText,
                  const std::string& methodText);

// A data class's notice about its input (a wrong class tag): one line on standard
// output and in the mini log. Callers cut report data with platform::dataExcerpt.
void logDataMessage(const std::string& text);
// A report data class's line about its input: to the service application's log where
// one runs, else as logDataMessage.
void logDataNotice(const std::string& line);

} // namespace qv::reports
