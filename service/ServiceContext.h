#pragma once
// What the stand-alone service's main window offered the print code. The service
// program provides one; on the library roads none exists, and every use checks
// for that (serviceContext() returns nullptr).
#include <string>
#include <string_view>

class ServiceContext {
public:
    virtual ~ServiceContext() = default;
    // Folder where the print-to-file entries write their output.
    virtual std::string outputFolder() const = 0;
    // Folder of the letter templates of the service build.
    virtual std::string templateFolder() const = 0;
    // The service application's log.
    virtual void appLog(std::string_view line) = 0;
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
