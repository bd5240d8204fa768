#pragma once
// The two services built on the framework. They share every class; what differs
// between them is written once, in each service's description, and read where it
// matters. Each service's operations are its dispatcher's (service/reports/Qvreports1.h,
// service/letters/Qvletters1.h), which stand on the framework.
#include <string>

enum class ServiceFlavour { Reports, Letters };

struct ServiceDescription {
    ServiceFlavour flavour;
    // The application name: the INI file "./<name>.INI", the monitoring server's operation
    // codes and the request log's invalid-code answer.
    const char* name;
    // The INI file's section of the program's settings.
    const char* iniSection;
    // The settings store's file when the INI file names none.
    const char* settingsFile;
    // What an empty instance name becomes.
    const char* defaultInstanceName;
    // The service's rolling log file.
    const char* logFileName;
    // The service's own settings object (output folder, stored settings, letters print)
    // is the letters service's QVLettersObj, else the reports service's QVReportsObj.
    bool lettersSettings;
    // The command line takes --templates and --base-dir.
    bool folderOptions;
    // The framework's setup map has LogLastReqs and LogLastRsps.
    bool requestFileSettings;
    // Request detail lines show every parameter (an excerpt each).
    bool parameterDetailLines;
    // The debug timing of a request reads " (N msec)", else XAppObj::elapsedText.
    bool timingInMsec;
    // Log lines show every byte but the separators as it is (else other control bytes are
    // named), and history lines keep the bytes above 127.
    bool rawLogText;
    // Registering without a server address logs "Register NOT performed", else
    // "Register failed: -3" and " No IP Address".
    bool registerNotPerformedLine;
    // Gap between the server address and the registration label of the main window.
    int registeredLabelGap;
};

const ServiceDescription& serviceDescription(ServiceFlavour f);

// "QVReports" or "QVLetters": the application name.
inline std::string appNameOf(ServiceFlavour f) {
    return serviceDescription(f).name;
}
// What an empty instance name becomes.
inline std::string defaultInstanceNameOf(ServiceFlavour f) {
    return serviceDescription(f).defaultInstanceName;
}
// The service's rolling log file.
inline std::string serviceLogFileNameOf(ServiceFlavour f) {
    return serviceDescription(f).logFileName;
}
