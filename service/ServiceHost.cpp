/*
 * Builds and owns the objects of one service instance: log file, settings store, XAppObj, the
 * reports and letters objects, print sink and timers. The constructor wires them together.
 * ServiceHostOptions::fromIni reads the instance settings from the flavour's INI section. install
 * makes the host the process-wide ServiceContext. Request handling holds requestLock_, which the
 * server-wait hook releases while a monitoring-server call waits. The geometry setters and
 * layoutMainWindow share geometryMutex_.
 */
#include "service/ServiceHost.h"

#include <utility>

#include "platform/vcl/IniFile.h"
#include "platform/vcl/Paths.h"

namespace {

// What the letters engine's service print reaches of the letters-service object.
class LettersHostContext final : public LettersContext {
public:
    // Holds a reference to the host's letters object, so it must not outlive it.
    LettersHostContext(QVLettersObj& letters, uint64_t maxBytes) : letters(letters), maxBytes(maxBytes) {}
    uint64_t maxFileBytes() const override { return maxBytes; }
    bool autoPrint() const override { return letters.getAutoPrint(); }
    bool sendComplete() const override { return letters.getSendComplete(); }
    void logLetterRequest(const std::string& title, const std::string& fileName) override {
        letters.logLetterRequest(title, fileName);
    }
    void printLetterFile(const std::string& path) override { letters.printLetterFile(path); }
    // printed picks PrintComplete; otherwise it is CreateComplete, which is sent only while
    // registered.
    void sendNotice(bool printed, const std::string& text) override {
        if (printed)
            letters.sendPrintComplete(text);
        else
            letters.sendCreateComplete(text);
    }

private:
    QVLettersObj& letters;
    const uint64_t maxBytes;
};

} // namespace

ServiceHostOptions ServiceHostOptions::fromIni(const std::string& iniPath, ServiceFlavour flavour,
                                               std::string version) {
    ServiceHostOptions o;
    o.flavour = flavour;
    o.version = std::move(version);
    const ServiceDescription& service = serviceDescription(flavour);
    const std::string section = service.iniSection;
    const platform::IniFile ini(iniPath);
    // When the INI file names no file, the service description's default is used. User and pass
    // phrase default to the options' own values.
    o.storeFile = ini.readString(section, "SettingsFile", service.settingsFile);
    o.storeUser = ini.readString(section, "SettingsUser", o.storeUser);
    o.passPhrase = ini.readString(section, "SettingsPassPhrase", o.passPhrase);
    o.monitor.registerAtStart = ini.readBool(section, "RegisterAtStart", false);
    o.monitor.aliveSecs = static_cast<int>(ini.readInteger(section, "AliveSecs", 0));
    o.monitor.reRegisterSecs = static_cast<int>(ini.readInteger(section, "ReRegisterSecs", 0));
    const long long maxKB = ini.readInteger(section, "MaxLetterFileKB", 0);
    // Kilobytes to bytes: 64 becomes 65536. Zero or a negative value keeps the default limit.
    if (maxKB > 0) o.maxLetterFileBytes = static_cast<uint64_t>(maxKB) << 10;
    const std::string printers = ini.readString(section, "Printers", "");
    size_t pos = 0;
    // The test is <=, so the piece after the last comma is read too; pos = size + 1 ends the loop.
    // "HP1, ,Lab 2 " gives "HP1" and "Lab 2". An empty string yields no printers.
    while (pos <= printers.size()) {
        size_t comma = printers.find(',', pos);
        if (comma == std::string::npos) comma = printers.size();
        std::string name = printers.substr(pos, comma - pos);
        while (!name.empty() && name.front() == ' ')
            name.erase(name.begin());
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (!name.empty()) o.printers.push_back(name);
        pos = comma + 1;
    }
    return o;
}

// reports_ and letters_ both use app_. The print sink is told whether any printers were
// configured.
ServiceHost::ServiceHost(ServiceHostOptions options)
    : options_(std::move(options)), logFile_(serviceLogFileNameOf(options_.flavour), 0, false),
      store_(options_.storeFile, options_.storeUser, false, options_.passPhrase),
      app_(options_.flavour, options_.version), reports_(&app_), letters_(&app_),
      printSink_(&app_, !options_.printers.empty()), timers_(app_, requestLock_, options_.monitor) {
    app_.setHistory(&history_);
    app_.setLogFile(&logFile_);
    app_.setStore(&store_);
    app_.setStats(&stats_);
    app_.setLabels(&labels_);
    app_.setLayout([this] { layoutMainWindow(); });
    // A silent or unreachable monitoring server holds no other client, and the stop ends
    // the wait. The waits keep their order among themselves, so a registration and its
    // withdrawal cannot overtake each other.
    app_.setServerStop(&stopRequested_);
    // Relock is declared before turn, so serverWaitLock_ is released before requestLock_ is taken
    // back. The relock also happens if wait throws, so the request lock is held again whenever
    // this returns.
    app_.setServerWait([this](const std::function<void()>& wait) {
        requestLock_.unlock();
        struct Relock {
            std::mutex& m;
            ~Relock() { m.lock(); }
        } relock{requestLock_};
        std::lock_guard<std::mutex> turn(serverWaitLock_);
        wait();
    });
    // Both lists get the same names in the same order, so a printer's position is the same in
    // each.
    for (const std::string& p : options_.printers) {
        reports_.getPrinters().add(p);
        letters_.getPrinters().add(p);
    }
    reports_.setPrintSink(&printSink_);
    letters_.setPrintSink(&printSink_);
    // Only the letters flavour has a letters context; lettersContext() returns null otherwise.
    if (service().lettersSettings)
        lettersContext_ = std::make_unique<LettersHostContext>(letters_, options_.maxLetterFileBytes);
    // Without a usable cipher, saveSettings returns false before writing anything.
    if (!store_.cipherReady())
        app_.logError("Settings pass phrase gives a weak cipher key; settings are not saved");
}

ServiceHost::~ServiceHost() {
    requestStop(); // a timer waiting for the monitoring server ends its wait
    timers_.stop();
    // Clears the global context only if it still points at this host.
    if (serviceContext() == this) setServiceContext(nullptr);
    logFile_.close();
}

void ServiceHost::install() {
    setServiceContext(this);
}

bool ServiceHost::loadSettings() {
    // A stale temporary file is removed before reading. If reading fails, all settings keep their
    // defaults.
    store_.removeStaleTemp();
    if (!store_.load(store_.getFileName())) {
        app_.logError("Settings not read, defaults kept: " + store_.getLastError());
        return false;
    }
    app_.loadSettings();
    // Only the flavour's own settings object reads its settings.
    if (service().lettersSettings)
        letters_.loadSettings();
    else
        reports_.loadSettings();
    return true;
}

bool ServiceHost::saveSettings() {
    if (!store_.cipherReady()) return false;
    app_.saveSettings();
    // A failed save is logged with the store's last error.
    if (store_.save(store_.getFileName(), true)) return true;
    app_.logError("Settings not saved: " + store_.getLastError());
    return false;
}

void ServiceHost::startTimers() {
    timers_.start();
}

void ServiceHost::stopTimers() {
    timers_.stop();
}

// The lock is released before layoutMainWindow, which takes the same mutex itself; holding it here
// would deadlock.
void ServiceHost::setGeometry(const MainWindowGeometry& g) {
    {
        std::lock_guard<std::mutex> lock(geometryMutex_);
        geometry_ = g;
    }
    layoutMainWindow();
}

void ServiceHost::setClientSize(int width, int height) {
    {
        std::lock_guard<std::mutex> lock(geometryMutex_);
        geometry_.clientWidth = width;
        geometry_.clientHeight = height;
    }
    layoutMainWindow();
}

MainWindowGeometry ServiceHost::geometry() const {
    std::lock_guard<std::mutex> lock(geometryMutex_);
    return geometry_;
}

void ServiceHost::layoutMainWindow() {
    std::lock_guard<std::mutex> lock(geometryMutex_);
    const std::pair<HostLabel, ControlBox MainWindowGeometry::*> placed[] = {
        {HostLabel::CurTime, &MainWindowGeometry::labelCurTime},
        {HostLabel::TotalRequestsCap, &MainWindowGeometry::labelTotalRequestsCap},
        {HostLabel::TotalRequests, &MainWindowGeometry::labelTotalRequests},
        {HostLabel::ServerIPCap, &MainWindowGeometry::labelServerIPCap},
        {HostLabel::ServerIP, &MainWindowGeometry::labelServerIP},
        {HostLabel::ServerRegistered, &MainWindowGeometry::labelServerRegistered},
    };
    // The labels size themselves to their texts.
    for (const auto& [label, box] : placed)
        (geometry_.*box).width = static_cast<int>(labels_.get(label).text.size()) * kLabelCharWidth;
    // The free function places the boxes; this method then moves the labels to the places it
    // computed.
    geometry_ = ::layoutMainWindow(geometry_, options_.flavour);
    for (const auto& [label, box] : placed)
        labels_.setPosition(label, (geometry_.*box).left, (geometry_.*box).top);
}

void ServiceHost::refreshRequestFileLists() {
    const std::string folder = app_.getLogFileDir();
    // The lists show Req*.TXT and Rsp*.TXT in the log folder. An empty log folder gives empty
    // masks.
    for (auto [list, prefix] : {std::pair{&lastReqs_, "Req"}, std::pair{&lastRsps_, "Rsp"}}) {
        list->setFileNameMask(folder.empty() ? ""
                                             : platform::joinPath(folder, std::string(prefix) + "*.TXT"));
        list->updateFileList();
    }
}

std::string ServiceHost::outputFolder() const {
    // The folder comes from whichever settings object this flavour uses.
    return service().lettersSettings ? letters_.getOutputDir() : reports_.getOutputDir();
}

std::string ServiceHost::templateFolder() const {
    return letters_.getTemplatesDir();
}

void ServiceHost::appLog(std::string_view line) {
    app_.logMsg(std::string(line));
}

void ServiceHost::appLogAs(LogKind kind, std::string_view line) {
    const std::string text(line);
    // Each kind maps to one XAppObj log method. There is no default case, so any other value logs
    // nothing.
    switch (kind) {
    case LogKind::Plain:
        app_.logMsg(text);
        break;
    case LogKind::Detail:
        app_.logDetail(text);
        break;
    case LogKind::Verbose:
        app_.logVerbose(text);
        break;
    case LogKind::Error:
        app_.logError(text);
        break;
    }
}

LettersContext* ServiceHost::lettersContext() {
    return lettersContext_.get();
}
