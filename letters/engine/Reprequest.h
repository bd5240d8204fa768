#pragma once
// The letters library's print request: what one letters call asks for (title,
// output file name, printer name, template folder and the letter data as one map
// text per letter). The reports library has a class of the same name with other
// duties, hence the namespace.
#include <string>
#include <vector>

#include "xlib/Xvector.h"

namespace qv::letters {

class RepRequest {
public:
    // One map text per letter, in print order; the engine reads it directly.
    XVector letterLines;

    RepRequest();
    ~RepRequest();

    // Fills the request from the four texts of a library call; forcePdfExt is the
    // OutputPDFs setting.
    void fillFromDLLStrs(const char* title, const char* fileName, const char* letterData,
                         const char* templateFolder, bool forcePdfExt);
    // Fills the request from a service request's parameters: 0 the title, 1 the output
    // file name, 2 the printer name, 3 and later one letter each. False, and nothing
    // changed, with fewer than 3 parameters.
    bool initFromRequest(const std::vector<std::string>& params, bool forcePdfExt);

    // With forcePdfExt a name longer than 4 characters gets ".PDF" in place of its
    // last 4 characters (so "Letters" becomes "Let.PDF", as callers expect).
    bool setFileName(const std::string& name, bool forcePdfExt);
    bool setTitle(const std::string& title);
    bool setPrinterName(const std::string& name);
    bool setTemplateFolder(const std::string& folder);

    std::string getTitle() const { return title_; }
    std::string getFileName() const { return fileName_; }
    std::string getPrinterName() const { return printerName_; }
    std::string getTemplateFolder() const { return templateFolder_; }

private:
    std::string title_;
    std::string fileName_;
    std::string printerName_;
    std::string templateFolder_;
};

} // namespace qv::letters
