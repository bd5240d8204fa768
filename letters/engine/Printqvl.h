#pragma once
// PrintQVL: the letter engine. It runs each letter's ".QLT" template against the
// letter's fields, draws the letters of one paper size as one document (LETTER
// first, then LEGAL) and writes the documents as counted output records into the
// caller's buffer; on request it also renders every letter to a PDF file of its own.
//
// Units of the class: Printqvl.cpp (job, passes, output records, logging),
// Printqvlread.cpp (template files and the template runner), Printqvlref.cpp (the
// command table and the interpreter that runs a line through it), Printqvlcmd.cpp
// (the longer commands), Printqvltext.cpp (text specifications, drawing helpers and
// the line advance), Printqvlsvc.cpp (the letters service's print into its output
// folder). The plain text and number helpers are Lettertext.h's.
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "letters/engine/Printqvlstate.h"
#include "letters/engine/Reprequest.h"
#include "platform/image/Bitmap.h"
#include "platform/page/PageWriter.h"
#include "platform/render/PdfRenderer.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Stream.h"
#include "shell/Outputbuffer.h"
#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

class XMiniLog;

// Names shared with the letters shell.
namespace qv::letters {
inline constexpr char kDefaultTemplateName[] = "Hello";
inline constexpr char kTemplateNameKey[] = "QVLTemplateName";
inline constexpr char kAppIdKey[] = "anAppId";
inline constexpr char kIndivFileKey[] = "VEXIL_FILE";
inline constexpr char kMiniLogName[] = "QVLettersDLL.LOG";
} // namespace qv::letters

class PrintQVL {
public:
    // The host's log list, when a native host registered one: logLine and
    // logException lines are appended to it. Not owned.
    std::vector<std::string>* hostLogList = nullptr;
    // What the caller asks for; the entries fill it with fillFromDLLStrs.
    qv::letters::RepRequest request;

    PrintQVL();
    ~PrintQVL();
    PrintQVL(const PrintQVL&) = delete;
    PrintQVL& operator=(const PrintQVL&) = delete;

    void setOutputPDFs(bool on) { renderPDF = on; }
    bool getOutputPDFs() const { return renderPDF; }
    void setMakeIndivPDFs(bool on) { makeIndivPDFs = on; }
    void setTesting(bool on) { echo = on; }
    // Takes the library's mini log unless the engine already has one.
    void setMiniLog(XMiniLog* log);

    // Prints the request into the buffer: one digit counting the records, then one
    // output record per paper size, then zero bytes. Returns the bytes written.
    int processDLLPrintQVLRequest(char* buffer, unsigned int bufferSize);
    // The same into a library's output buffer (its first bufferSize bytes), which is
    // zero beyond what earlier calls wrote: only that part is cleared.
    int processDLLPrintQVLRequest(qv::shell::OutputBuffer& buffer, unsigned int bufferSize);

    // The letters service's print (service mode): parameters 0 title, 1 output file
    // name, 2 printer name, 3 and later one letter each. Writes one file per paper size
    // into `outputFolder` (the operation's); once all are made, prints them when
    // AutoPrint is on and sends the completion notice. 1 when processed; 0 with fewer
    // than 4 parameters, without a letters service, or for an output file name that is
    // not a bare name (a service failure too).
    int processPrintQVLRequest(const std::vector<std::string>& params, const std::string& outputFolder);
    // Why the last service print left a file unmade (it could not be written, it passed
    // the service's size bound, the service stopped, its name was refused), or empty.
    // Such a request keeps none of its files, prints none and sends no notice.
    const std::string& getServiceFailure() const { return serviceFailure; }

    void countPaperSizes();
    bool processPaperSizeType();
    // A document of the template-not-found message alone, for the template named last.
    bool processErrorPage();
    bool processPaperSizeTypeIndiv();

    bool isLetterPass() const { return letterPass; }
    bool isLegalPass() const { return !letterPass; }
    void countPage();
    bool isLegalTemplate();

    void logInfo(const std::string& text);
    void logDetail(const std::string& text);
    void logVerbose(const std::string& text);
    void logError(const std::string& text);
    void logLine(const std::string& text);
    void logException(const std::string& message, const std::string& exceptionText,
                      const std::string& methodName, const std::string& callingText, bool echoLine);

    const std::string& getCurrentMethodName() const { return curMethodName; }
    int getLetterSizeCount() const { return counts.numLetterSize; }
    int getLegalSizeCount() const { return counts.numLegalSize; }
    int getLetterPageCount() const { return counts.letterPageCount; }
    int getLegalPageCount() const { return counts.legalPageCount; }
    const XMap& getTplCountMap() const { return counts.tplCountMap; }

private:
    // ---- passes and output (Printqvl.cpp) ----
    // One pass of the job when letters of that size exist; its failure is reported
    // and the job goes on.
    int runJob(char* buffer, unsigned int bufferSize); // into a buffer that is zero
    void runPass(bool letterSize, bool indiv);
    void createRFObj();
    void createRFObjIndiv();
    void runWriter(void (PrintQVL::*callback)(platform::PageWriter&));
    void rfPrintLetter(platform::PageWriter& report);
    void rfPrintLetterIndiv(platform::PageWriter& report);
    void rfPrintTooBigPage(platform::PageWriter& report);
    void finishRFObj();
    void finishRFObjIndiv();
    void finishRFObjService();
    void rfPrintErrorPage(platform::PageWriter& report);
    // Service print: one pass (or the error page) into `path`.
    void runServicePass(bool letterSize, const std::string& path);
    void runServiceErrorPage(const std::string& path);
    void failServiceFile(const std::string& path,
                         const std::string& why); // an error line, kept for the answer
    // A new file of the output folder for a request without a name of its own; a
    // temporary one goes once it is printed.
    std::string reserveServiceFile(const std::string& folder, const std::string& tail, bool temporary);
    // The files the service print has made so far, in order: all are printed, or all
    // removed, once the request is done.
    struct ServiceFile {
        std::string path;
        bool temporary = false;
    };
    std::vector<ServiceFile> serviceFiles;
    void keepServiceFile(const std::string& path, bool temporary);
    // Kept: prints them when AutoPrint is on and removes the temporary ones. Not kept
    // (after a failure): removes them all.
    void settleServiceFiles(bool keep);
    void printNotFoundPage(const std::string& path, unsigned int index, const std::string& appId);
    std::vector<uint8_t> renderDocument();
    void finishBufferPdf(std::vector<uint8_t>& pdf, const uint8_t*& doc, size_t& size, bool& inRecord);
    platform::PdfRenderer pdfSettings(bool bufferDocument) const;
    void feedPdfPages(bool all);
    bool writeRecord(const std::string& name, const uint8_t* data, size_t size);
    void writeRecordAround(const std::string& name, size_t size);
    std::string recordName() const;
    std::string templatePath(const std::string& name, bool countForm) const;
    std::string templateFolder() const;
    bool readLetterTemplate(const std::string& path, bool countMode);
    size_t roomForDocument() const;
    // True once the buffer pass's document can no longer fit (it then stops at once).
    bool documentOutgrewRoom();
    bool letterTemplateIsLegal();      // the paper size the current letter was counted with
    void say(const std::string& text); // a line to standard output

    // ---- template files (Printqvlread.cpp) ----
    bool readQLTFileLines(const std::string& path, bool countMode, bool keepLines);
    void processQLTFileLines();

    // ---- the command table and the interpreter (Printqvlref.cpp) ----
public:
    // One template line: command, sub-command and parameter.
    struct CommandLine {
        const std::string& cmd;
        const std::string& subCmd;
        const std::string& param;
    };
    // Block: skipped inside a block whose condition is against it; Always: runs there too.
    enum class Gate : bool { Block, Always };
    struct Command {
        const char* name; // nullptr: a row of the reference only (comments, "^<char>")
        void (*run)(PrintQVL& engine, const CommandLine& line);
        const char* syntax; // nullptr: a command the reference does not show
        const char* description;
        const char* example;
        Gate gate = Gate::Block;
    };
    // Every command, in the order of the reference that hosts show.
    static const std::array<Command, 84> commands;
    // The command of that exact name, or nullptr.
    static const Command* findCommand(std::string_view name);

private:
    // The interpreter: the block gate, then the line's command (or the invalid-command message).
    void processQLTLine(const std::string& cmd, const std::string& subCmd, const std::string& param);

    // ---- the longer commands (Printqvlcmd.cpp) ----
    enum class TextAlign : uint8_t { Left, Center, Right, Block };
    // How a command of the text group places its text.
    struct TextForm {
        TextAlign align = TextAlign::Left;
        bool ifNotBlank = false; // only a text with something besides blanks
        bool ifField = false;    // only when the sub-command's field is filled (or empty, for NOT(...))
        bool stayOnLine = false; // no new line after the text
    };
    void runTextCommand(const CommandLine& line, TextForm form);
    void openBlock(bool condition);
    void gotoLastLine(int extraLines);
    void printColumnText(const std::string& column, const std::string& param);
    void endColumns();
    void setBlockShade(const std::string& param);
    void printBlockBox(const std::string& param);
    void printBlockBoxPct(const std::string& param);
    void blockNewLine();
    void setTextColor(const std::string& param);
    void printFullLine();
    void addMapEntry(const std::string& param);
    void printAmortTable(const std::string& param);
    void printTextRJust(const std::string& param);
    void printCurrRJust(const std::string& param);
    void printCurrRJustSum(const std::string& param);
    void resetColumns();
    void startColumns(double y);
    void includeFile(const std::string& param);
    void printImage(const std::string& param);
    std::shared_ptr<const platform::Bitmap> loadImage(const std::string& param);
    void printLines(const std::vector<std::string>& lines);
    bool evalTerm(const std::string& term, bool checkBoxTerm) const;
    bool evalStartTerms(const std::string& param, bool checkBoxTerms) const;
    bool evalBeginTerms(const std::string& param) const;
    bool evalIfExpression(const std::string& param);

    // ---- text specifications and helpers (Printqvltext.cpp) ----
    std::string searchRepLine(const std::string& text);
    std::string getFieldSpecValue(const std::string& content, bool isSubCommand) const;
    std::string evalTextSpec(const std::string& cmd, const std::string& text);
    bool runSubCommand(const std::string& cmd, const std::string& content, std::string& pending);
    void printPending(std::string& pending, bool convert);
    std::string convertTOState(const std::string& text);
    platform::DateTime textToDate(const std::string& text, const std::string& fieldName);
    std::string datePlus(const std::string& value) const;
    std::string columnAmount(const std::string& value) const;
    void printBullet();
    void printWrappedText(const std::string& text);
    void printSymbolChar(const std::string& symbol);
    void printCheckBox(bool marked);
    std::string fieldValue(std::string_view name) const;
    // The line advance that the commands share (a new page below the bottom margin).
    void newLine();

    platform::PageWriter& rf() { return *report; }

    // ---- job ----
    std::string templateName = qv::letters::kDefaultTemplateName;
    platform::PageWriter* report = nullptr; // the writer handed to the current callback
    std::unique_ptr<platform::PageWriter> writer;
    XVector templateLines;
    unsigned int lineCount = 0, curLineIndex = 0;
    XMap letterFields;
    XMap transTables;
    bool letterPass = true;
    std::string lastTemplateFile;
    bool letterPrinted = false;
    int errorCount = 0;
    qv::letters::PaperCounts counts;
    bool libraryMode = false;
    platform::MemoryStream jobPageStream;
    qv::letters::RecordWriter records;
    bool echo = false;
    bool renderPDF = true;
    bool makeIndivPDFs = false;
    bool indivLetterPrinted = false;
    std::string indivFileName;
    XMiniLog* miniLog = nullptr;
    bool ownsMiniLog = true;
    unsigned int curLetterIndex = 0;
    std::string curMethodName;

    // ---- page state ----
    using BlockLevel = qv::letters::BlockLevel;
    static constexpr int kColumns = qv::letters::Columns::kColumns;
    qv::letters::BlockStack blocks;
    bool exitFlag = false;
    bool printedOutput = false;
    qv::letters::BlockArea blockArea;
    qv::letters::Columns columns;
    int caseState = 0;
    qv::letters::PenState pen;

    // The lines of the template run in progress (views of templateLines and of the
    // files included in this run, so that included lines stay with this run) and the
    // include depth of each.
    std::vector<std::string_view> runLines;
    // One letter runs at most this many template lines, included ones counted, so that
    // templates that include each other end at once (a real letter runs a few hundred).
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    static constexpr unsigned int kMaxLinesPerLetter = 20000;
#else
    static constexpr unsigned int kMaxLinesPerLetter = 50000;
#endif
    std::vector<uint8_t> runDepth;
    int includesThisRun = 0;
    // The lines of each file included in this run, by path; runLines points into them.
    std::unordered_map<std::string, std::vector<std::string>> includedFiles;
    // Buffer passes: the longest document that still fits the buffer, and whether the
    // document outgrew it while the letters ran.
    size_t documentRoom = 0;
    bool documentTooBig = false;
    // Buffer passes with PDF output: the PDF rendered page by page while the letters
    // run (into its record's place in the buffer), the pages handed over so far, and
    // a rendering failure kept for the end of the pass (where it is reported as the
    // pass's failure).
    std::unique_ptr<platform::Stream> pdfOut;
    std::unique_ptr<platform::PdfPageRenderer> pdfPages;
    size_t pdfPagesFed = 0;
    std::exception_ptr pdfError;
    std::string serviceFailure;
    // Pictures already looked for in this call: by the path as the template writes it
    // (so a drawing again costs no file system call), and by the file found (so one file
    // named in several letter cases is read, converted and embedded once). Null: no
    // picture (no such file, or not one that loads).
    std::unordered_map<std::string, std::shared_ptr<const platform::Bitmap>> imageByName;
    std::unordered_map<std::string, std::shared_ptr<const platform::Bitmap>> imageByFile;
};
