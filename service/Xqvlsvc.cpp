/*
 * Turns the letters service's setup into a map text and back: getGeneralSetupInfo copies five
 * settings from the letters object into an XMap, and setGeneralSetupInfo parses a map text and
 * hands each key's value to the matching setter.
 */
#include "service/Xqvlsvc.h"

#include "service/Qvlettersobj.h"
#include "service/Xqvwire.h"
#include "xlib/Xmap.h"

std::string XQVLSvc::getGeneralSetupInfo(QVLettersObj* letters) {
    XMap map;
    // With no letters object the answer is the text of an empty map, and a set does nothing.
    if (letters == nullptr) return map.toString();
    map.set("BaseDir", letters->getBaseDir());
    map.set("OutputDir", letters->getOutputDir());
    map.set("AutoPrint", letters->getAutoPrint() ? "true" : "false");
    map.set("SendComplete", letters->getSendComplete() ? "true" : "false");
    map.set("PrintQInt", std::to_string(letters->getPrintQInt()));
    return map.toString();
}

int XQVLSvc::setGeneralSetupInfo(const std::string& text, QVLettersObj* letters) {
    if (letters == nullptr) return 0;
    const XMap map(text);
    letters->setBaseDir(map.get("BaseDir"));
    letters->setOutputDir(map.get("OutputDir"));
    letters->setAutoPrint(map.get("AutoPrint") == "true");
    letters->setSendComplete(map.get("SendComplete") == "true");
    letters->setPrintQInt(xqvNumber(map.get("PrintQInt")));
    return 0;
}
