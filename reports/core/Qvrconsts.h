#pragma once
// Constant texts shared by the units of the reports library.
#include <string>

namespace qv::reports {

inline constexpr char kAppName[] = "QVReports";
inline constexpr char kMainCaption[] = "QVReports Main";
inline constexpr char kDefaultPaperName[] = "LETTER";
inline constexpr char kInvalidParams[] = "Invalid parameter(s)";
inline constexpr char kOutputFolderNotFound[] = "Output folder not found";
inline constexpr char kDefaultPrinterName[] = "Default";
inline constexpr char kDateTimeStampFormat[] = "ddd mm/dd/yyyy h:nnam/pm";

// Markers in front of service log lines.
inline constexpr char kLogMark1A[] = "\x1A";
inline constexpr char kLogMark1B[] = "\x1B";
inline constexpr char kLogMark1C[] = "\x1C";
inline constexpr char kLogMarkError[] = "\x1D";
inline constexpr char kLogMark1E[] = "\x1E";
inline constexpr char kLogMarkDetail[] = "\x1F";

// Class tags of the report data that the dispatch and the parsers test.
inline constexpr char kTagAppStatusDataWithScore[] = "<>AppStatusDataWithScore<>";
inline constexpr char kTagNewLoanApplicationRegister[] = "<>NewLoanApplicationRegister<>";
inline constexpr char kTagTableRecord[] = "<>TableRecord<>";
inline constexpr char kTagTableTransaction[] = "<>TableTransaction<>";
inline constexpr char kTagUnderwritersWorksheet[] = "<>UnderwritersWorksheet<>";
inline constexpr char kTagAppStatusData[] = "<>AppStatusData<>";
inline constexpr char kTagBoardingDataSheet[] = "<>BoardingDataSheet<>";

inline constexpr char kCustomerHalvern[] = "Halvern Bank";
inline constexpr char kCustomerKorv[] = "KORV Federal Credit Union";

} // namespace qv::reports
