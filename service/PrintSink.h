#pragma once
// Where the report service sends a finished report file: a printer, the preview, or
// the desktop's viewer. The service program installs one; tests install a recorder.
#include <string>

class XAppObj;

class PrintSink {
public:
    virtual ~PrintSink() = default;
    // Prints the file on `printer` ("" is the system's default printer). False, with
    // `why` set to the log line, when nothing was printed.
    virtual bool print(const std::string& printer, const std::string& path, std::string& why) = 0;
    // Shows a report file in the preview; false, with `why`, when it cannot be shown.
    virtual bool preview(const std::string& path, std::string& why) = 0;
    // Opens a PDF with the desktop's viewer; the result is not looked at.
    virtual void view(const std::string& path) = 0;
};

// Prints the file through the sink ("" is the default printer); when nothing was
// printed, the reason is an error line of the application log (no sink: "printing not
// available"). Nothing is raised.
bool printOrLog(PrintSink* sink, XAppObj* app, const std::string& printer, const std::string& path);

// The service's own sink. Printing runs CUPS `lp` (started with an argument vector,
// never through a shell) once a printer is configured; without one every print gives
// "printing not available". A service has no screen: preview and viewer are lines of
// the application log.
class LpPrintSink final : public PrintSink {
public:
    // The longest a print submission may take before `lp` is stopped.
    static constexpr int kSubmitTimeoutMs = 60000;

    // app: the log (may be null); program: the `lp` to run, looked up on PATH.
    LpPrintSink(XAppObj* app, bool printerConfigured, std::string program = "lp");
    bool print(const std::string& printer, const std::string& path, std::string& why) override;
    bool preview(const std::string& path, std::string& why) override;
    void view(const std::string& path) override;

private:
    XAppObj* app;
    bool printerConfigured;
    std::string program;
};
