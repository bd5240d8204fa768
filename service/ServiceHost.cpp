#include "service/ServiceHost.h"

#include <utility>

#include "platform/vcl/IniFile.h"
#include "platform/vcl/Paths.h"

ServiceHostOptions ServiceHostOptions::fromIni(const std::string& iniPath, ServiceFlavour flavour,
                                               std::string version) {
    ServiceHostOptions o;
    o.flavour = flavour;
    o.version = std::move(version);
    const std::string section = appNameOf(flavour);
    const platform::IniFile ini(iniPath);
    o.storeFile = ini.readString(section, "SettingsFile", "./" + section + ".XEC");
    o.storeUser = ini.readString(section, "SettingsUser", o.storeUser);
    o.passPhrase = ini.readString(section, "SettingsPassPhrase", o.passPhrase);
    o.monitor.registerAtStart = ini.readBool(section, "RegisterAtStart", false);
    o.monitor.aliveSecs = static_cast<int>(ini.readInteger(section, "AliveSecs", 0));
    o.monitor.reRegisterSecs = static_cast<int>(ini.readInteger(section, "ReRegisterSecs", 0));
    const std::string printers = ini.readString(section, "Printers", "");
    size_t pos = 0;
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

ServiceHost::ServiceHost(ServiceHostOptions options)
    : options_(std::move(options)), logFile_(serviceLogFileNameOf(options_.flavour), 0, false),
      store_(options_.storeFile, options_.storeUser, false, options_.passPhrase),
      app_(options_.flavour, options_.version), reports_(&app_),
      printSink_(&app_, !options_.printers.empty()), timers_(app_, requestLock_, options_.monitor) {
    app_.setHistory(&history_);
    app_.setLogFile(&logFile_);
    app_.setStore(&store_);
    app_.setStats(&stats_);
    app_.setLabels(&labels_);
    app_.setLayout([this] { layoutMainWindow(); });
    for (const std::string& p : options_.printers)
        reports_.getPrinters().add(p);
    reports_.setPrintSink(&printSink_);
    if (!store_.cipherReady())
        app_.logError("Settings pass phrase gives a weak cipher key; settings are not saved");
}

ServiceHost::~ServiceHost() {
    timers_.stop();
    if (serviceContext() == this) setServiceContext(nullptr);
    logFile_.close();
}

void ServiceHost::install() {
    setServiceContext(this);
}

bool ServiceHost::loadSettings() {
    if (!store_.load(store_.getFileName())) {
        app_.logError("Settings not read, defaults kept: " + store_.getLastError());
        return false;
    }
    app_.loadSettings();
    if (store_.hasEntry("OutputDir", 'S')) reports_.setOutputDir(store_.readString("OutputDir", ""));
    reports_.setOutputPDFs(store_.readBool("OutputPDFs", reports_.getOutputPDFs()));
    reports_.setOutputTIFs(store_.readBool("OutputTIFs", reports_.getOutputTIFs()));
    return true;
}

bool ServiceHost::saveSettings() {
    if (!store_.cipherReady()) return false;
    app_.saveSettings();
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
    geometry_ = ::layoutMainWindow(geometry_, options_.flavour);
    for (const auto& [label, box] : placed)
        labels_.setPosition(label, (geometry_.*box).left, (geometry_.*box).top);
}

void ServiceHost::refreshRequestFileLists() {
    const std::string folder = app_.getLogFileDir();
    for (auto [list, prefix] : {std::pair{&lastReqs_, "Req"}, std::pair{&lastRsps_, "Rsp"}}) {
        list->setFileNameMask(folder.empty() ? ""
                                             : platform::joinPath(folder, std::string(prefix) + "*.TXT"));
        list->updateFileList();
    }
}

void ServiceHost::setTemplateFolder(std::string folder) {
    std::lock_guard<std::mutex> lock(templateMutex_);
    templateFolder_ = std::move(folder);
}

std::string ServiceHost::outputFolder() const {
    return reports_.getOutputDir();
}

std::string ServiceHost::templateFolder() const {
    std::lock_guard<std::mutex> lock(templateMutex_);
    return templateFolder_;
}

void ServiceHost::appLog(std::string_view line) {
    app_.logMsg(std::string(line));
}
