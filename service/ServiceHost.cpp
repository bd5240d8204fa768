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
    return o;
}

ServiceHost::ServiceHost(ServiceHostOptions options)
    : options_(std::move(options)), logFile_(serviceLogFileNameOf(options_.flavour), 0, false),
      store_(options_.storeFile, options_.storeUser, false, options_.passPhrase),
      app_(options_.flavour, options_.version), reports_(&app_) {
    app_.setHistory(&history_);
    app_.setLogFile(&logFile_);
    app_.setStore(&store_);
    app_.setStats(&stats_);
    if (!store_.cipherReady())
        app_.logError("Settings pass phrase gives a weak cipher key; settings are not saved");
}

ServiceHost::~ServiceHost() {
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
