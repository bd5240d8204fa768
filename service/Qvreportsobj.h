#pragma once
// QVReportsObj: the settings of the reports service that the report operations need:
// the output folder of every print-to-file entry, the two output-format flags and
// the printer names (a name's position is the printer's index), and the operations
// on finished report files: check the folder, log, print, show.
#include <string>

#include "xlib/Xvector.h"

class XAppObj;
class XQVRequest;
class PrintSink;

class QVReportsObj {
public:
    // The printer name that selects the system's default printer.
    static constexpr const char* kDefaultPrinter = "Default";
    // Parameters of every report operation: 1 the output file name, 2 the printer name.
    static constexpr int kFileNameParam = 1;
    static constexpr int kPrinterParam = 2;

    // app: the log, the debug flag and the settings store (may be null).
    explicit QVReportsObj(XAppObj* app = nullptr) : app(app) {}

    std::string getOutputDir() const { return outputDir; }
    // Keeps the old folder, with an error line, unless the new one is an existing
    // absolute folder or the folder already set; the result is true either way.
    bool setOutputDir(const std::string& folder);
    bool getOutputPDFs() const { return outputPDFs; }
    bool getOutputTIFs() const { return outputTIFs; }
    void setOutputPDFs(bool v) { outputPDFs = v; }
    void setOutputTIFs(bool v) { outputTIFs = v; }
    XVector& getPrinters() { return printers; }
    const XVector& getPrinters() const { return printers; }
    void setPrintSink(PrintSink* sink) { printSink = sink; }

    // OutputDir, OutputPDFs and OutputTIFs into the settings store (not its file), and
    // back at start-up (a stored folder passes the setter's checks).
    void saveSettings();
    void loadSettings();
    // Whether reports can be written: the folder is set and exists (error lines if not).
    bool checkOutputDir();
    // The report's title and output file name, as two log lines (the name with its
    // control bytes escaped). Takes any report request with getTitle and getFileName.
    template <class Report> void logReportRequest(const Report& report) {
        logReportRequest(report.getTitle(), report.getFileName());
    }
    void logReportRequest(const std::string& title, const std::string& fileName);

    // Prints the report file on the printer the request names (parameter 2), when it
    // names one. writtenName is the file the report wrote (the request's formed name),
    // a bare name inside the output folder. Failures are logged; nothing is raised.
    void printReportFile(const XQVRequest& request, const std::string& writtenName);
    // With the debug flag on: opens the PDF of the report in the viewer when PDFs are
    // written, otherwise shows the report file in the preview.
    void showReportFile(const XQVRequest& request, const std::string& writtenName);

private:
    std::string outputDir;
    bool outputPDFs = false;
    bool outputTIFs = false;
    XVector printers;
    XAppObj* app;
    PrintSink* printSink = nullptr;

    void logError(const std::string& text) const;
    // The path of a wire name inside the output folder; "" (with an error line) when the
    // name is not a bare file name.
    std::string pathOf(const std::string& name) const;
};
