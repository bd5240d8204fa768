/*
 * Defines the reports and letters service descriptions as two constants, and serviceDescription
 * returns the one for a flavour. Each field is a designated initializer, in the order the struct
 * declares them.
 */
#include "service/ServiceDescription.h"

namespace {

constexpr ServiceDescription kReports{
    .flavour = ServiceFlavour::Reports,
    .name = "QVReports",
    .iniSection = "QVReports",
    .settingsFile = "./QVReports.XEC",
    .defaultInstanceName = "QVReports Main",
    .logFileName = "QVReportsSvc.LOG",
    .lettersSettings = false,
    .folderOptions = false,
    .requestFileSettings = true,
    .parameterDetailLines = false,
    .timingInMsec = false,
    .rawLogText = false,
    .registerNotPerformedLine = false,
    .registeredLabelGap = 12,
};

constexpr ServiceDescription kLetters{
    .flavour = ServiceFlavour::Letters,
    .name = "QVLetters",
    .iniSection = "QVLetters",
    .settingsFile = "./QVLetters.XEC",
    .defaultInstanceName = "QVLetters Main",
    .logFileName = "QVLettersSvc.LOG",
    .lettersSettings = true,
    .folderOptions = true,
    .requestFileSettings = false,
    .parameterDetailLines = true,
    .timingInMsec = true,
    .rawLogText = true,
    .registerNotPerformedLine = true,
    .registeredLabelGap = 10,
};

} // namespace

const ServiceDescription& serviceDescription(ServiceFlavour f) {
    // Every value other than Letters gets the reports description.
    return f == ServiceFlavour::Letters ? kLetters : kReports;
}
