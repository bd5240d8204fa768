#include "reports/core/Reportlog.h"

#include "shell/ServiceContext.h"

#include <exception>
#include <iostream>

namespace qv::reports {

XMiniLog& reportsMiniLog() {
    // Made on first use, so the load code that names it finds it constructed.
    static XMiniLog log;
    return log;
}

void logException(const std::string& context, const std::string& exceptionText,
                  const std::string& methodText) {
    XMiniLog& log = reportsMiniLog();
    log.appendLine("QVR: " + context);
    if (!exceptionText.empty()) log.appendLine("Exc: " + exceptionText);
    if (!methodText.empty()) log.appendLine("Mth: " + methodText);
}

std::string currentFailureText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void logDataMessage(const std::string& text) {
    std::cout << text << std::endl;
    reportsMiniLog().appendLine(text);
}

void logDataNotice(const std::string& line) {
    if (ServiceContext* ctx = serviceContext())
        ctx->appLog(line);
    else
        logDataMessage(line);
}

} // namespace qv::reports
