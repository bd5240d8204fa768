#pragma once
// Named texts of the letters library: files, settings keys, the names the letters
// service presents to the monitor, log-line markers and file types. The texts are
// fixed for the life of the library. The template names (default template, data
// keys, mini log name) live with the engine in letters/engine/Printqvl.h.
namespace qv::letters {

// Library.
inline constexpr char kIniFileName[] = "QVLetters.INI";
inline constexpr char kIniSection[] = "QVLetters";
inline constexpr char kKeyTesting[] = "Testing";
inline constexpr char kKeyOutputPDFs[] = "OutputPDFs";
inline constexpr char kKeyBufferSize[] = "BufferSize";
inline constexpr char kKeyMakeIndivPDFs[] = "MakeIndivPDFs";
inline constexpr char kKeySaveSDOToFile[] = "SaveSDOToFile";
inline constexpr char kKeyMiniLogMaxSize[] = "MiniLogMaxSize";
// Appended to the base folder (they bring their own leading separator).
inline constexpr char kSDODumpFile[] = "/dll/QVLetSDOData.QVD";
inline constexpr char kRequestDumpFile[] = "/dll/QVLetRequest.QLR";

// Service.
inline constexpr char kArchiveFolder[] = "Archive";
inline constexpr char kAppName[] = "QVLetters";
inline constexpr char kServiceName[] = "QVLettersSvc";
inline constexpr char kMonitorAppName[] = "QVLetters";
inline constexpr char kMonitorOpSuffix[] = "QVLetters";
inline constexpr char kReadMeFile[] = "ReadMe.TXT";
inline constexpr char kLibraryLabel[] = "Kelvar: ";
inline constexpr char kLocalAddress[] = "127.0.0.1";
inline constexpr char kDefaultInstanceName[] = "QVLetters Main";
inline constexpr char kAppLogFile[] = "QVLetters.LOG";
inline constexpr char kServiceLogFile[] = "QVLettersSvc.LOG";
// Log-line markers of the service log.
inline constexpr char kMarker1A[] = "\x1A";
inline constexpr char kMarkerRequest[] = "\x1B"; // request start and end
inline constexpr char kMarkerOpCode[] = "\x1C";  // before the operation code
inline constexpr char kMarkerError[] = "\x1D";   // error lines
inline constexpr char kMarker1E[] = "\x1E";
inline constexpr char kMarkerDetail[] = "\x1F"; // detail and verbose lines

// File types.
inline constexpr char kInvalidParams[] = "Invalid parameter(s)";
inline constexpr char kOutputFolderNotFound[] = "Output folder not found";
inline constexpr char kDefaultPrinter[] = "Default";
inline constexpr char kPrintQueueFolder[] = "PrintQ";
inline constexpr char kOutputFolder[] = "Output";
inline constexpr char kPrintQueuePrefix[] = "QVL";
inline constexpr char kPrintQueueExt[] = ".XPQ";
inline constexpr char kReportPrefix[] = "XRP";
inline constexpr char kReportExt[] = ".XRP";
inline constexpr char kPdfPart[] = "PDF";
inline constexpr char kPdfExt[] = ".PDF";
inline constexpr char kTemplateExt[] = ".QLT";
inline constexpr char kLetterDataExt[] = ".QVD";

} // namespace qv::letters
