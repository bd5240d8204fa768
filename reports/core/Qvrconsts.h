#pragma once
// Constant texts shared by the units of the reports library.
#include <string>

namespace qv::reports {

inline const std::string kAppName = "QVReports";
inline const std::string kMainCaption = "QVReports Main";
inline const std::string kDefaultPaperName = "LETTER";
inline const std::string kInvalidParams = "Invalid parameter(s)";
inline const std::string kOutputFolderNotFound = "Output folder not found";
inline const std::string kDefaultPrinterName = "Default";
inline const std::string kDateTimeStampFormat = "ddd mm/dd/yyyy h:nnam/pm";

// Markers in front of service log lines.
inline const std::string kLogMark1A = "\x1A";
inline const std::string kLogMark1B = "\x1B";
inline const std::string kLogMark1C = "\x1C";
inline const std::string kLogMarkError = "\x1D";
inline const std::string kLogMark1E = "\x1E";
inline const std::string kLogMarkDetail = "\x1F";

// Class tags of the report data that the dispatch and the parsers test.
inline const std::string kTagAppStatusDataWithScore = "<>AppStatusDataWithScore<>";
inline const std::string kTagNewLoanApplicationRegister = "<>NewLoanApplicationRegister<>";
inline const std::string kTagTableRecord = "<>TableRecord<>";
inline const std::string kTagTableTransaction = "<>TableTransaction<>";
inline const std::string kTagUnderwritersWorksheet = "<>UnderwritersWorksheet<>";
inline const std::string kTagAppStatusData = "<>AppStatusData<>";
inline const std::string kTagBoardingDataSheet = "<>BoardingDataSheet<>";

inline const std::string kCustomerHalvern = "Halvern Bank";
inline const std::string kCustomerKorv = "KORV Federal Credit Union";

} // namespace qv::reports
