#pragma once
// XQVLSvc: the general setup of the letters service (its base and output folders, the
// auto-print and completion-notice switches, the print queue interval) as a map text.
#include <string>

class QVLettersObj;

class XQVLSvc {
public:
    // The map text of AutoPrint, BaseDir, OutputDir, PrintQInt and SendComplete.
    std::string getGeneralSetupInfo(QVLettersObj* letters);
    // Sets the five settings from a map text; a missing key is the empty text (a switch
    // is on only for "true", the interval is 0 unless a number; the folder setters keep
    // a folder they refuse). Always 0.
    int setGeneralSetupInfo(const std::string& text, QVLettersObj* letters);
};
