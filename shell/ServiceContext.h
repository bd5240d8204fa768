#pragma once
// What the print code of both libraries asks of a service it runs in: the log and its
// kinds of lines, the output folder of the print-to-file exports, the templates folder
// and the letters service's part. The service program provides one (service/ stands
// above the libraries and implements this); on the library roads none exists, and
// every use checks for that (serviceContext() returns nullptr).
#include <cstdint>
#include <string>
#include <string_view>

// What the letters engine's service print reads of the letters service and hands back
// to it: the settings object's switches, the request log, printing and the completion
// notices. Only the letters service has one.
class LettersContext {
public:
    // The largest letter file one request may make, unless the service says otherwise.
    static constexpr uint64_t kDefaultMaxFileBytes = 64ull << 20;

    virtual ~LettersContext() = default;
    virtual uint64_t maxFileBytes() const { return kDefaultMaxFileBytes; }
    virtual bool autoPrint() const = 0;
    virtual bool sendComplete() const = 0;
    // The letter request's title and output file name, as two log lines.
    virtual void logLetterRequest(const std::string& title, const std::string& fileName) = 0;
    // Sends a written letter file to the printer; failures are log lines.
    virtual void printLetterFile(const std::string& path) = 0;
    // The completion notice to the monitoring server ("PrintComplete" when printed,
    // else "CreateComplete"); failures are log lines.
    virtual void sendNotice(bool printed, const std::string& text) = 0;
};

class ServiceContext {
public:
    // Kinds of lines of the service application's log.
    enum class LogKind { Plain, Detail, Verbose, Error };

    virtual ~ServiceContext() = default;
    // Folder where the print-to-file entries write their output.
    virtual std::string outputFolder() const = 0;
    // Folder of the letter templates of the service build.
    virtual std::string templateFolder() const = 0;
    // The service application's log.
    virtual void appLog(std::string_view line) = 0;
    // A line of a given kind; a context that keeps no kinds drops detail and verbose
    // lines and logs the others plainly.
    virtual void appLogAs(LogKind kind, std::string_view line) {
        if (kind == LogKind::Plain || kind == LogKind::Error) appLog(line);
    }
    // The letters service's part, or none.
    virtual LettersContext* lettersContext() { return nullptr; }
    // True once the service is stopping: a print in progress ends at its next check.
    virtual bool stopRequested() const { return false; }
};

inline ServiceContext*& serviceContextSlot() {
    static ServiceContext* ctx = nullptr;
    return ctx;
}
inline ServiceContext* serviceContext() {
    return serviceContextSlot();
}
inline void setServiceContext(ServiceContext* ctx) {
    serviceContextSlot() = ctx;
}
inline bool serviceStopRequested() {
    const ServiceContext* ctx = serviceContext();
    return ctx && ctx->stopRequested();
}
