#pragma once
// XAppObj: the application object of a service built on the framework. It holds the
// service's identity, the framework settings, the registration state and the
// request counters, and logs every message into the history list and the rolling
// log file. The host owns the history list, the log file, the settings store and
// the statistics; this object only points at them (any of them may be absent).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/vcl/Clock.h"
#include "service/ServiceDescription.h"

class HistoryModel;
class LabelModel;
class XLogFile;
class XECUtil;
struct XQVStats;
class XQVRequest;
class XQVResponse;

class XAppObj {
public:
    // Line markers: a marker in a message switches the style of the rest of the line.
    static constexpr char kMarkNeutral = 0x1A;
    static constexpr char kMarkValue = 0x1B;
    static constexpr char kMarkOpCode = 0x1C;
    static constexpr char kMarkError = 0x1D;
    static constexpr char kMarkDetail = 0x1F;
    static constexpr size_t kPieceLength = 60;
    static constexpr size_t kHistoryLines = 5000;

    // Ranges of the settings that may come from the wire.
    static constexpr int kMaxLogNumFiles = 99;
    static constexpr int kMaxLogMaxSize = 4294967; // thousands of bytes: the limit fits 32 bits
    static constexpr int kMinServerTimeout = 100;
    static constexpr int kMaxServerTimeout = 600000;
    static constexpr int kMaxPort = 65535;
    // The longest text setting (instance name, server address) a setter takes: the
    // settings store holds every setting, and one huge text would make it unreadable.
    static constexpr size_t kMaxSettingText = 255;

    // Font colours of the server labels (0xRRGGBB).
    static constexpr uint32_t kNavy = 0x000080;
    static constexpr uint32_t kRed = 0xFF0000;
    static constexpr uint32_t kBlack = 0x000000;

    XAppObj(ServiceFlavour flavour, std::string version);

    void setHistory(HistoryModel* h) { history = h; }
    void setLogFile(XLogFile* f) { logFile = f; }
    void setStore(XECUtil* s) { store = s; }
    void setStats(XQVStats* s) { stats = s; }
    XLogFile* getLogFile() const { return logFile; }
    XECUtil* getStore() const { return store; }
    XQVStats* getStats() const { return stats; }
    // The server labels and the layout routine of the window they sit in (either may
    // be absent).
    void setLabels(LabelModel* l) { labels = l; }
    void setLayout(std::function<void()> f) { layout = std::move(f); }
    // A flag (may be null) that ends an exchange with the monitoring server at its next
    // wait: set when the service stops.
    void setServerStop(const std::atomic<bool>* flag) { serverStop = flag; }
    // How the wait for the monitoring server's answer runs (default: as it is). A host
    // whose callers hold its request lock lets the lock go for the time of the wait, so
    // that a slow server holds up no other client.
    using ServerWait = std::function<void(const std::function<void()>& wait)>;
    void setServerWait(ServerWait w) { serverWait = std::move(w); }

    // Logging
    void logMsg(const std::string& text);
    void logDetail(const std::string& text);
    void logError(const std::string& text);
    // The letters engine's verbose lines: shown only when the debug flag is on.
    void logVerbose(const std::string& text);
    std::string showControlChars(const std::string& text) const;
    std::string stripControlChars(const std::string& text) const;
    // A name (a document's) as this service's log shows it whole: control bytes escaped,
    // and where the log keeps only the bytes 32 to 127 (the reports service), the bytes
    // from 128 up and '\' escaped too, so that the line names the file exactly.
    std::string loggedName(const std::string& name) const;
    static std::string elapsedText(unsigned msec);

    // One file per request or response in the log folder, "ReqYYYYMMDDhhnnss.TXT" and
    // "RspYYYYMMDDhhnnss.TXT" (a second one within the second replaces the first).
    // Best effort: no folder, no file, no message.
    void logRequest(const XQVRequest* request);
    void logResponse(const XQVResponse* response);

    // Settings store: writes every framework setting under the current user and
    // "<Root>" (not the file). loadSettings reads them back at start-up through the
    // setters, so a stored value gets the same checks as one from the wire.
    void saveSettings();
    void loadSettings();

    // A folder setting must name an existing directory by an absolute path.
    static bool isUsableFolder(const std::string& folder);
    // A folder setting that may come from the wire: `slot` takes `value` ("\" read as
    // "/") when it is the folder already set or a usable folder; otherwise the old folder
    // stays and an error line of `log` (when there is one) names `key`. True either way,
    // the setters' result.
    static bool takeFolderSetting(XAppObj* log, std::string& slot, const std::string& value,
                                  const std::string& key);
    // Whether files can be written into the output folder: set and existing; error
    // lines say why not.
    bool checkOutputDir(const std::string& folder);

    // Monitoring server: one request each to ServerIPAddr:ServerRNXPortalPort with the
    // time-out ServerTimeout, logged line by line. Failures are logged, not raised.
    // Register: true when the server answered 0 (registered) or 2 (already registered).
    bool registerWithServer();
    // Alive: true on 0; any other answer withdraws the registration.
    bool sendAlive(bool verbose);
    // Unregister: true on 0, which withdraws the registration.
    bool unregisterFromServer();
    // Ping ("-1"): true on 0; the registration is not touched.
    bool pingServer();
    // Sends opCode `word` + "." + the application name with the four identity
    // parameters and then `extra` (or "-1" alone for the ping) to the monitoring server,
    // adds the exchange to the statistics and returns the server's answer. Only an
    // unexpected socket failure throws.
    std::unique_ptr<XQVResponse> askServer(const std::string& word,
                                           const std::vector<std::string>& extra = {});
    // The request askServer sends.
    XQVRequest serverRequest(const std::string& word, const std::vector<std::string>& extra = {}) const;
    // The server labels after a registration, and after a lost or withdrawn one.
    void showRegistered();
    void showServerStatus();

    // Identity, state and counters
    ServiceFlavour getFlavour() const { return flavour; }
    std::string getAppName() const { return appNameOf(flavour); }
    std::string getAppVersion() const { return version; }
    std::string getAppAddress() const { return appAddress; }
    void setAppAddress(const std::string& a) { appAddress = a; }
    platform::DateTime getStartTime() const { return startTime; }
    void setStartTime(const platform::DateTime& t) { startTime = t; }
    int getTotalReqs() const { return totalReqs; }
    void setTotalReqs(int n) { totalReqs = n; }
    int getTotalReqMSecs() const { return totalReqMSecs; }
    void addTotalReqMSecs(int msecs);
    std::string getServerReg() const { return serverReg; }
    void setServerReg(const std::string& s) { serverReg = s; }
    bool isRegistered() const { return registered; }
    void setRegistered(bool r) { registered = r; }
    unsigned getIdleCount() const { return idleCount; }
    void setIdleCount(unsigned n) { idleCount = n; }
    bool getDebugFlag() const { return debugFlag; }
    void setDebugFlag(bool v) { debugFlag = v; }
    bool getReportOptionFlag() const { return reportOption; }
    void setReportOptionFlag(bool v) { reportOption = v; }
    bool isMonitor() const { return monitorMode; }
    void setMonitorMode(bool v) { monitorMode = v; }
    bool getHistoryOff() const { return historyOff; }
    void setHistoryOff(bool v) { historyOff = v; }

    // Settings
    int getAppPort() const { return appPort; }
    bool setAppPort(int v);
    std::string getAppInstanceName() const { return instanceName; }
    bool setAppInstanceName(const std::string& v);
    std::string getServerIPAddr() const { return serverIPAddr; }
    bool setServerIPAddr(const std::string& v);
    int getServerRNXPortalPort() const { return serverRNXPortalPort; }
    int getServerPort() const { return serverRNXPortalPort; }
    bool setServerRNXPortalPort(int v) {
        serverRNXPortalPort = v;
        return true;
    }
    int getServerTimeout() const { return serverTimeout; }
    bool setServerTimeout(int v);
    int getAppAliveInt() const { return appAliveInt; }
    bool setAppAliveInt(int v) {
        appAliveInt = v;
        return true;
    }
    int getAutoReRegSec() const { return autoReRegSec; }
    bool setAutoReRegSec(int v) {
        autoReRegSec = v;
        return true;
    }
    bool getAutoRegHalcyra() const { return autoRegHalcyra; }
    bool setAutoRegHalcyra(bool v) {
        autoRegHalcyra = v;
        return true;
    }
    std::string getLogFileDir() const { return logFileDir; }
    bool setLogFileDir(const std::string& v);
    bool getLogEnabled() const { return logEnabled; }
    bool setLogEnabled(bool v);
    int getLogNumFiles() const { return logNumFiles; }
    bool setLogNumFiles(int v);
    int getLogMaxSize() const { return logMaxSize; }
    bool setLogMaxSize(int v);
    int getLogCloseAfterSecs() const { return logCloseAfterSecs; }
    bool setLogCloseAfterSecs(int v);
    bool getLogMinOnAutoClose() const { return logMinOnAutoClose; }
    bool setLogMinOnAutoClose(bool v) {
        logMinOnAutoClose = v;
        return true;
    }
    bool getLogDetail() const { return logDetailOn; }
    bool setLogDetail(bool v) {
        logDetailOn = v;
        return true;
    }
    bool getLogArchiveRolled() const { return logArchiveRolled; }
    bool setLogArchiveRolled(bool v);
    int getLogLastReqs() const { return logLastReqs; }
    bool setLogLastReqs(int v) {
        logLastReqs = v;
        return true;
    }
    int getLogLastRsps() const { return logLastRsps; }
    bool setLogLastRsps(int v) {
        logLastRsps = v;
        return true;
    }
    int getMainFormLeft() const { return mainFormLeft; }
    int getMainFormTop() const { return mainFormTop; }
    int getMainFormWidth() const { return mainFormWidth; }
    int getMainFormHeight() const { return mainFormHeight; }
    std::string getMonServerIPAddr() const { return monServerIPAddr; }
    int getMonServerTimeout() const { return monServerTimeout; }
    int getMonServerPort() const { return monServerPort; }
    bool getMonRefreshOnStartup() const { return monRefreshOnStartup; }
    int getMonMaxSvcLines() const { return monMaxSvcLines; }
    bool getStartMinimized() const { return startMinimized; }
    bool setStartMinimized(bool v) {
        startMinimized = v;
        return true;
    }

private:
    ServiceFlavour flavour;
    std::string version;
    int appPort = 0;
    platform::DateTime startTime;
    std::string instanceName;
    bool monitorMode = false;
    bool historyOff = false;
    bool reportOption = false;
    bool logEnabled = false;
    std::string logFileDir;
    XLogFile* logFile = nullptr;
    int logNumFiles = 0;
    int logMaxSize = 0;
    int logCloseAfterSecs = 0;
    bool logMinOnAutoClose = false;
    bool logDetailOn = false;
    bool logArchiveRolled = false;
    int logLastReqs = 0;
    int logLastRsps = 0;
    int mainFormLeft = 0, mainFormTop = 0, mainFormWidth = 0, mainFormHeight = 0;
    std::string monServerIPAddr;
    int monServerTimeout = 0;
    int monServerPort = 0;
    bool monRefreshOnStartup = false;
    int monMaxSvcLines = 0;
    bool debugFlag = false;
    std::string serverIPAddr;
    int serverRNXPortalPort = 0;
    int serverTimeout = 5000; // the request client's own default, within the setter's range
    std::string serverReg;
    std::string appAddress;
    int appAliveInt = 0;
    int autoReRegSec = 0;
    bool registered = false;
    unsigned idleCount = 0;
    int totalReqs = 0;
    int totalReqMSecs = 0;
    bool startMinimized = false;
    bool autoRegHalcyra = false;
    XQVStats* stats = nullptr;
    XECUtil* store = nullptr;
    HistoryModel* history = nullptr;
    LabelModel* labels = nullptr;
    std::function<void()> layout;
    const std::atomic<bool>* serverStop = nullptr;
    ServerWait serverWait;

    enum class Outcome { Success, Refused, SocketError };
    // One exchange with the server: success on code 0 (or alsoSuccess); a refusal logs
    // the code and the first result line, a socket failure "*** Socket Error: " + socketWhat.
    Outcome exchange(const std::string& word, const std::string& what, const std::string& socketWhat,
                     int& code, int alsoSuccess = 0);
    void logServerAddress();
    // True when a text setting is short enough; otherwise an error line names the key.
    bool boundedText(const std::string& v, const char* key);
    // M + what + " failed: " + code, then M + " " + the first result line.
    void logServerFailure(const std::string& what, const XQVResponse& response);
    void runLayout() {
        if (layout) layout();
    }

    // The log file is reached from the request threads and the host's own thread.
    std::mutex logMutex;
    // Passes a setting on to the log file, when there is one; true, the setters' result.
    template <class Apply> bool toLogFile(Apply apply) {
        std::lock_guard<std::mutex> lock(logMutex);
        if (logFile != nullptr) apply(*logFile);
        return true;
    }
};
