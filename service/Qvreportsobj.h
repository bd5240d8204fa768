#pragma once
// QVReportsObj: the settings of the reports service that the report operations need:
// the output folder of every print-to-file entry, the two output-format flags and
// the printer names (a name's position is the printer's index).
#include <string>

#include "xlib/Xvector.h"

class XAppObj;

class QVReportsObj {
public:
    // app: where a refused folder is logged (may be null).
    explicit QVReportsObj(XAppObj* app = nullptr) : app(app) {}

    std::string getOutputDir() const { return outputDir; }
    // Keeps the old folder, with an error line, unless the new one is an existing
    // absolute folder; the result is true either way.
    bool setOutputDir(const std::string& folder);
    bool getOutputPDFs() const { return outputPDFs; }
    bool getOutputTIFs() const { return outputTIFs; }
    void setOutputPDFs(bool v) { outputPDFs = v; }
    void setOutputTIFs(bool v) { outputTIFs = v; }
    XVector& getPrinters() { return printers; }
    const XVector& getPrinters() const { return printers; }

private:
    std::string outputDir;
    bool outputPDFs = false;
    bool outputTIFs = false;
    XVector printers;
    XAppObj* app;
};
