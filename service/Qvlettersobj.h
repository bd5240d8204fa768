#pragma once
// QVLettersObj: the settings of the letters service (its folders and switches), kept in
// the settings store; the file lists of the print queue, the letter files and the
// templates; the print queue itself (one ".XPQ" file per queued request in the base
// folder's "PrintQ" folder); and the completion notices to the monitoring server.
#include <memory>
#include <string>

#include "letters/shell/Qvlconst.h"
#include "service/FileList.h"
#include "service/NoticeSender.h"
#include "xlib/Xvector.h"

class XAppObj;
class XQVRequest;
class PrintSink;

class QVLettersObj {
public:
    static constexpr const char* kPrintQFolder = qv::letters::kPrintQueueFolder;

    // app: the log, the settings store and the monitoring server's address (may be null).
    explicit QVLettersObj(XAppObj* app = nullptr) : app(app) {}
    // Ends the notice being sent and logs the queued ones that go unsent.
    ~QVLettersObj();
    QVLettersObj(const QVLettersObj&) = delete;
    QVLettersObj& operator=(const QVLettersObj&) = delete;

    // The two folders a client may set keep the old folder, with an error line, unless
    // the new one is an existing absolute folder (or the one already set).
    std::string getBaseDir() const { return baseDir; }
    bool setBaseDir(const std::string& folder);
    std::string getOutputDir() const { return outputDir; }
    bool setOutputDir(const std::string& folder);
    // The templates folder and OutputPDFs are set only at start-up (store, command line).
    std::string getTemplatesDir() const { return templatesDir; }
    void setTemplatesDir(const std::string& folder);
    bool getOutputPDFs() const { return outputPDFs; }
    void setOutputPDFs(bool v) { outputPDFs = v; }
    bool getAutoPrint() const { return autoPrint; }
    bool setAutoPrint(bool v) {
        autoPrint = v;
        return true;
    }
    bool getSendComplete() const { return sendComplete; }
    bool setSendComplete(bool v) {
        sendComplete = v;
        return true;
    }
    bool getShowLettersTab() const { return showLettersTab; }
    int getPrintQInt() const { return printQInt; }
    bool setPrintQInt(int v) {
        printQInt = v;
        return true;
    }
    // Restarts from the queue interval whenever a request is queued.
    int getPrintQCountdown() const { return printQCountdown; }
    XVector& getPrinters() { return printers; }
    const XVector& getPrinters() const { return printers; }
    void setPrintSink(PrintSink* sink) { printSink = sink; }

    // The settings into the settings store (not its file), and back at start-up.
    void saveSettings();
    void loadSettings();

    // The file lists follow the folders: the queue list's mask (not refreshed), the
    // letters list (".XRP" files of the output folder, oldest first) and the templates
    // list (".QLT" files, by name), both refreshed.
    void applyFolders();
    void refreshTemplatesList();
    void refreshLettersList();
    FileList& printQList() { return printQList_; }
    FileList& lettersList() { return lettersList_; }
    FileList& templatesList() { return templatesList_; }

    // Whether letters can be written: the output folder is set and exists.
    bool checkOutputDir();
    // The letter request's title and output file name, as two log lines (the name with
    // its control bytes escaped).
    void logLetterRequest(const std::string& title, const std::string& fileName);
    // Queues the request: title, file name and printer name, then one line per letter,
    // each with CR and LF made blanks. A new file every time, never one already there;
    // false, with error lines, when none can be made.
    bool savePrintQRequest(const XQVRequest& request);
    // The completion notices ("CreateComplete" only while registered). Each is queued
    // for one background sender and sent within the ServerTimeout, so a slow monitoring
    // server holds up no request; failures, and a full queue, are log lines.
    void sendCreateComplete(const std::string& text);
    void sendPrintComplete(const std::string& text);
    // Waits up to timeoutMs until every queued notice has been sent; true when done.
    bool waitForNotices(unsigned timeoutMs);
    // A letter file to the system's default printer; a failure is an error line.
    void printLetterFile(const std::string& path);

private:
    std::string baseDir;
    std::string outputDir;
    std::string templatesDir;
    bool autoPrint = false;
    bool sendComplete = false;
    bool outputPDFs = true;
    bool showLettersTab = false;
    XVector printers;
    int printQCountdown = 0;
    int printQInt = 0;
    XAppObj* app;
    PrintSink* printSink = nullptr;
    FileList printQList_, lettersList_, templatesList_;
    NoticeSender notices;

    void logMsg(const std::string& text) const;
    void sendNotice(const std::string& word, const std::string& text);
};
