#pragma once
// XQVRSvc: the general setup of the reports service (its output folder) as a map text.
#include <string>

class QVReportsObj;

class XQVRSvc {
public:
    // The map text with OutputDir.
    std::string getGeneralSetupInfo(QVReportsObj* reports);
    // Sets the output folder from the map's OutputDir (the empty text when missing;
    // the setter keeps a folder it refuses). Always 0.
    int setGeneralSetupInfo(const std::string& text, QVReportsObj* reports);
};
