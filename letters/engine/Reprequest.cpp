/*
 * Fills a letters print request either from the four C texts of a native library call or from a
 * service request's parameter list. The setters only store their value and return true, except
 * that setFileName may first swap the name's last four characters for ".PDF".
 */
#include "letters/engine/Reprequest.h"

namespace qv::letters {

RepRequest::RepRequest() = default;
RepRequest::~RepRequest() = default;

void RepRequest::fillFromDLLStrs(const char* title, const char* fileName, const char* letterData,
                                 const char* templateFolder, bool forcePdfExt) {
    // A null pointer from a native caller reads as the empty text.
    setTitle(title ? title : "");
    setFileName(fileName ? fileName : "", forcePdfExt);
    letterLines.fromString(letterData ? letterData : "");
    setTemplateFolder(templateFolder ? templateFolder : "");
}

bool RepRequest::initFromRequest(const std::vector<std::string>& params, bool forcePdfExt) {
    if (params.size() < 3) return false;
    setTitle(params[0]);
    setFileName(params[1], forcePdfExt);
    setPrinterName(params[2]);
    // Every parameter from the fourth on is one letter; with exactly three the list is empty.
    letterLines.items.assign(params.begin() + 3, params.end());
    return true;
}

bool RepRequest::setFileName(const std::string& name, bool forcePdfExt) {
    fileName_ = name;
    // "Out.txt" becomes "Out.PDF", while a name of four characters or fewer stays as given.
    if (forcePdfExt && fileName_.size() > 4) fileName_ = fileName_.substr(0, fileName_.size() - 4) + ".PDF";
    return true;
}

bool RepRequest::setTitle(const std::string& title) {
    title_ = title;
    return true;
}

bool RepRequest::setPrinterName(const std::string& name) {
    printerName_ = name;
    return true;
}

bool RepRequest::setTemplateFolder(const std::string& folder) {
    templateFolder_ = folder;
    return true;
}

} // namespace qv::letters
