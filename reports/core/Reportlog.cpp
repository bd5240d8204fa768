/*
 * Keeps one mini log for the reports library and writes failure lines and data messages into it.
 * Notices go to the service application's log instead whenever a service context exists.
 */
#include "reports/core/Reportlog.h"

#include "platform/vcl/NoDestructor.h"
#include "shell/Libshell.h"
#include "shell/ServiceContext.h"

#include <exception>

namespace qv::reports {

XMiniLog& reportsMiniLog() {
    // Made on first use, so the load code that names it finds it constructed.
    static platform::NoDestructor<XMiniLog> log;
    return *log;
}

void logException(const std::string& context, const std::string& exceptionText,
                  const std::string& methodText) {
    XMiniLog& log = reportsMiniLog();
    log.appendLine("QVR: " + context);
    if (!exceptionText.empty()) log.appendLine("Exc: " + exceptionText);
    if (!methodText.empty()) log.appendLine("Mth: " + methodText);
}

void logDataMessage(const std::string& text) {
    qv::shell::traceLine(text);
    reportsMiniLog().appendLine(text);
}

void logDataNotice(const std::string& line) {
    // A null serviceContext() means no service is running, so the line falls back to standard
    // output and the mini log.
    if (ServiceContext* ctx = serviceContext())
        ctx->appLog(line);
    else
        logDataMessage(line);
}

} // namespace qv::reports
