/*
 * Carries the reports service's output folder between a map text and the reports object; a null
 * object gives an empty map and is left untouched.
 */
#include "service/Xqvrsvc.h"

#include "service/Qvreportsobj.h"
#include "xlib/Xmap.h"

std::string XQVRSvc::getGeneralSetupInfo(QVReportsObj* reports) {
    XMap map;
    if (reports != nullptr) map.set("OutputDir", reports->getOutputDir());
    return map.toString();
}

int XQVRSvc::setGeneralSetupInfo(const std::string& text, QVReportsObj* reports) {
    if (reports != nullptr) reports->setOutputDir(XMap(text).get("OutputDir"));
    return 0;
}
