#pragma once
// XAppSvc: the service operations on the application object that a client uses to
// watch and configure a running service: the application information and the
// framework settings, both as map texts.
#include <string>

class XAppObj;
class XQVResponse;

class XAppSvc {
public:
    // Appends one result line: the map of UpTime, CurTime, StartTime (date-time
    // numbers), TotalReqs, TotalReqMSecs, ServerIP, ServerReg and InstanceName.
    void getAppInfo(XQVResponse* response, XAppObj* app);
    // The map text of the framework settings (the letters service has no LogLastReqs
    // and LogLastRsps).
    std::string getSystemSetupInfo(XAppObj* app);
    // Hands every setting of the map to its setter, a missing key as the empty text
    // (0, false, ""); the setters' own checks apply. Always 0.
    int setSystemSetupInfo(const std::string& text, XAppObj* app);
};
