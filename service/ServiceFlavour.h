#pragma once
// The two services built on the framework. They share every class; what differs
// between them is named here.
#include <string>

enum class ServiceFlavour { Reports, Letters };

// "QVReports" or "QVLetters": the application name.
inline std::string appNameOf(ServiceFlavour f) {
    return f == ServiceFlavour::Letters ? "QVLetters" : "QVReports";
}
// What an empty instance name becomes.
inline std::string defaultInstanceNameOf(ServiceFlavour f) {
    return appNameOf(f) + " Main";
}
// The service's rolling log file.
inline std::string serviceLogFileNameOf(ServiceFlavour f) {
    return appNameOf(f) + "Svc.LOG";
}
