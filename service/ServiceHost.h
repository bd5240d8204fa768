#pragma once
// ServiceHost: what the stand-alone service's main window held, without a window.
// It owns the application object, the report-service and letters-service objects
// (the latter's settings only count in the letters service), the rolling log file,
// the settings store, the request statistics, the request lock, the current request,
// the shutdown marker, and the models of the history list and the labels. It is
// the ServiceContext of the service program: install() makes the print-to-file
// entries of every report find their output folder here.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "service/FileList.h"
#include "service/HistoryModel.h"
#include "service/LabelModel.h"
#include "service/MainWindowLayout.h"
#include "service/MonitorTimers.h"
#include "service/PrintSink.h"
#include "service/Qvlettersobj.h"
#include "service/Qvreportsobj.h"
#include "service/ServiceDescription.h"
#include "service/Xappobj.h"
#include "service/Xecutil.h"
#include "service/Xlogfile.h"
#include "service/Xqvstats.h"
#include "shell/ServiceContext.h"

class XQVRequest;

struct ServiceHostOptions {
    ServiceFlavour flavour = ServiceFlavour::Reports;
    std::string version;
    std::string storeFile; // the ".XEC" settings file
    std::string storeUser = "<Default>";
    std::string passPhrase = XECUtil::kDefaultPassPhrase;
    // The monitoring server's timers, all off unless asked for.
    MonitorSchedule monitor;
    // The printers a report may name; without any, nothing is printed.
    std::vector<std::string> printers;
    // The largest letter file one print may make (INI key MaxLetterFileKB).
    uint64_t maxLetterFileBytes = LettersContext::kDefaultMaxFileBytes;

    // Section "QVReports" or "QVLetters" of a settings file: SettingsFile (default
    // "./<name>.XEC"), SettingsUser, SettingsPassPhrase, RegisterAtStart, AliveSecs,
    // ReRegisterSecs, Printers (names separated by ",") and MaxLetterFileKB (in units of
    // 1,024 bytes); missing keys keep the defaults.
    static ServiceHostOptions fromIni(const std::string& iniPath, ServiceFlavour flavour,
                                      std::string version);
};

class ServiceHost final : public ServiceContext {
public:
    // The shutdown marker's value once the Shutdown operation has asked to stop.
    static constexpr int kShutdownRequested = 2;

    explicit ServiceHost(ServiceHostOptions options);
    ~ServiceHost() override;
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    // Makes this host the process's service context (the destructor withdraws it).
    void install();
    // Reads the settings file into the application and report-service objects;
    // false (with an error line) when the file is missing or damaged: defaults stay.
    // A ".tmp" file that a save cut short left behind is removed first.
    bool loadSettings();
    // Copies the framework settings into the store and saves its file.
    bool saveSettings();
    // Starts the monitoring server's timers that the options switch on.
    void startTimers();
    void stopTimers();

    // The main window's controls: the service program gives their boxes and the client
    // size; the labels' widths follow their texts. Each change runs the layout and
    // writes the labels' new positions into the label model.
    void setGeometry(const MainWindowGeometry& g);
    void setClientSize(int width, int height);
    MainWindowGeometry geometry() const;
    void layoutMainWindow();
    // Width of one character of a label's text, in the window's units.
    static constexpr int kLabelCharWidth = 7;

    // The request and response files of the log folder, oldest first.
    FileList& lastRequests() { return lastReqs_; }
    FileList& lastResponses() { return lastRsps_; }
    void refreshRequestFileLists();

    ServiceFlavour flavour() const { return options_.flavour; }
    const ServiceDescription& service() const { return serviceDescription(options_.flavour); }
    std::string appName() const { return appNameOf(options_.flavour); }
    XAppObj& app() { return app_; }
    QVReportsObj& reports() { return reports_; }
    QVLettersObj& letters() { return letters_; }
    XECUtil& store() { return store_; }
    XLogFile& logFile() { return logFile_; }
    XQVStats& stats() { return stats_; }
    HistoryModel& history() { return history_; }
    LabelModel& labels() { return labels_; }

    // Held by a server thread for the whole of one request, except while a monitor
    // operation waits for the monitoring server (those waits take turns among themselves).
    // Whoever calls a monitor operation of app() holds it (the server threads, the timers).
    std::mutex& requestLock() { return requestLock_; }
    XQVRequest* currentRequest() const { return currentRequest_.load(); }
    void setCurrentRequest(XQVRequest* r) { currentRequest_.store(r); }
    int shutdownMarker() const { return shutdownMarker_.load(); }
    void setShutdownMarker(int v) { shutdownMarker_.store(v); }
    // The service is stopping (SIGTERM, or a Shutdown request that has arrived): prints
    // in progress end at their next check.
    void requestStop() { stopRequested_.store(true); }

    // The letter templates' folder of the letters service.
    void setTemplateFolder(std::string folder) { letters_.setTemplatesDir(folder); }
    // The main window's visibility (ShowMainForm, HideMainForm); a service shows nothing.
    bool mainFormVisible() const { return mainFormVisible_.load(); }
    void setMainFormVisible(bool v) { mainFormVisible_.store(v); }

    // ServiceContext: the output folder is the letters service's in the letters service.
    std::string outputFolder() const override;
    std::string templateFolder() const override;
    void appLog(std::string_view line) override;
    void appLogAs(LogKind kind, std::string_view line) override;
    LettersContext* lettersContext() override;
    bool stopRequested() const override {
        return stopRequested_.load() || shutdownMarker() == kShutdownRequested;
    }

private:
    ServiceHostOptions options_;
    HistoryModel history_;
    LabelModel labels_;
    XLogFile logFile_;
    XECUtil store_;
    XQVStats stats_;
    XAppObj app_;
    QVReportsObj reports_;
    QVLettersObj letters_;
    std::unique_ptr<LettersContext> lettersContext_;
    std::mutex requestLock_;
    std::mutex serverWaitLock_; // one wait for the monitoring server at a time
    LpPrintSink printSink_;
    MonitorTimers timers_;
    mutable std::mutex geometryMutex_;
    MainWindowGeometry geometry_;
    FileList lastReqs_, lastRsps_;
    std::atomic<XQVRequest*> currentRequest_{nullptr};
    std::atomic<int> shutdownMarker_{0};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> mainFormVisible_{true};
};
