#include "service/Serviceprogram.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <malloc.h>
#include <optional>
#include <sstream>

#include "platform/vcl/IniFile.h"
#include "service/ServiceHost.h"
#include "service/Xqvlistener.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

// The log's size limit (thousands of bytes) and older files while the store names none.
constexpr int kDefaultLogMaxSize = 1000;
constexpr int kDefaultLogNumFiles = 5;

extern "C" void onStopSignal(int) {
    stopSignal = 1;
}

struct CommandLine {
    std::optional<int> port;
    std::optional<std::string> bind;
    std::optional<std::string> output;
    std::optional<std::string> logDir;
    std::optional<std::string> settings;
    // The letters service's templates and base folders.
    std::optional<std::string> templates;
    std::optional<std::string> baseDir;
    bool help = false;
};

std::string usage(const ServiceProgram& p) {
    const ServiceDescription& service = serviceDescription(p.flavour);
    const std::string app = service.name;
    return "Usage: " + p.programName +
           " [options]\n"
           "Runs the " +
           app +
           " service in the foreground until the Shutdown operation, SIGTERM or SIGINT.\n"
           "Options override the stored settings:\n"
           "  --port N          port to listen on (0: any free port)\n"
           "  --bind ADDRESS    IPv4 address to listen on (default 127.0.0.1)\n"
           "  --output DIR      output folder of the printed files\n"
           "  --log-dir DIR     folder of the service log; turns the log on\n"
           "  --settings FILE   the enciphered settings store (default " +
           service.settingsFile + ")\n" +
           (service.folderOptions ? "  --templates DIR   folder of the letter templates (.QLT)\n"
                                    "  --base-dir DIR    base folder, holding the print queue folder PrintQ\n"
                                  : "") +
           "  --help            this text\n"
           "Further settings come from ./" +
           app + ".INI, section [" + service.iniSection +
           "]: SettingsFile, SettingsUser, SettingsPassPhrase, RegisterAtStart, AliveSecs,\n"
           "ReRegisterSecs, Printers, ListenAddress and AllowedPeers (comma-separated peer\n"
           "addresses that may connect)" +
           (p.flavour == ServiceFlavour::Letters
                ? std::string(", MaxLetterFileKB (the largest letter file one request\n"
                              "may make, in units of 1024 bytes; default 65536)")
                : std::string()) +
           ".\n";
}

bool parseCommandLine(const std::vector<std::string>& args, ServiceFlavour flavour, CommandLine& cl,
                      std::string& error) {
    const bool folderOptions = serviceDescription(flavour).folderOptions;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            cl.help = true;
            continue;
        }
        auto value = [&](std::optional<std::string>& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--port") {
            std::optional<std::string> text;
            if (!value(text)) return false;
            try {
                size_t used = 0;
                const int port = std::stoi(*text, &used);
                if (used != text->size() || port < 0 || port > 65535) throw std::out_of_range("port");
                cl.port = port;
            } catch (const std::exception&) {
                error = "--port needs a number from 0 to 65535: " + *text;
                return false;
            }
        } else if (a == "--bind") {
            if (!value(cl.bind)) return false;
        } else if (a == "--output") {
            if (!value(cl.output)) return false;
        } else if (a == "--log-dir") {
            if (!value(cl.logDir)) return false;
        } else if (a == "--settings") {
            if (!value(cl.settings)) return false;
        } else if (folderOptions && a == "--templates") {
            if (!value(cl.templates)) return false;
        } else if (folderOptions && a == "--base-dir") {
            if (!value(cl.baseDir)) return false;
        } else {
            error = "unknown option: " + a;
            return false;
        }
    }
    return true;
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const size_t b = item.find_first_not_of(" \t");
        const size_t e = item.find_last_not_of(" \t");
        if (b != std::string::npos) out.push_back(item.substr(b, e - b + 1));
    }
    return out;
}

std::string absoluteFolder(const std::string& dir) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(dir, ec);
    return ec ? dir : p.lexically_normal().string();
}

} // namespace

int runServiceProgram(const ServiceProgram& program, const std::vector<std::string>& args) {
    CommandLine cl;
    std::string error;
    if (!parseCommandLine(args, program.flavour, cl, error)) {
        std::cerr << program.programName << ": " << error << "\n" << usage(program);
        return 2;
    }
    if (cl.help) {
        std::cout << usage(program);
        return 0;
    }
    // A stop asked for during start-up ends the program as soon as it listens.
    stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    // Request buffers grow by doubling up to the largest request. From the size that draws
    // on the read budget up, each block gets a mapping of its own that goes back to the
    // system when freed. Left to itself the allocator raises that bar after the first large
    // block is freed and keeps the next ones in its per-thread arenas, where the memory
    // stays the process's after the budget has taken it back: with many large requests
    // at once, the one then served could find no memory left.
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(XQVServerLimits{}.freeBytes));

    const ServiceDescription& service = serviceDescription(program.flavour);
    const std::string app = service.name;
    const std::string iniPath = "./" + app + ".INI";
    ServiceHostOptions options = ServiceHostOptions::fromIni(iniPath, program.flavour, program.version);
    if (cl.settings) options.storeFile = *cl.settings;
    const platform::IniFile ini(iniPath);
    XQVListenerOptions listen;
    listen.address = cl.bind.value_or(ini.readString(service.iniSection, "ListenAddress", listen.address));
    listen.allowedPeers = splitList(ini.readString(service.iniSection, "AllowedPeers", ""));

    ServiceHost host(options);
    host.install();
    XAppObj& appObj = host.app();
    // Defaults of the settings the store may not hold.
    host.reports().setOutputPDFs(true);
    host.reports().setOutputTIFs(false);
    host.letters().setOutputPDFs(true);
    // A size limit of 0 would roll the log at every line, keeping one line only.
    appObj.setLogMaxSize(kDefaultLogMaxSize);
    appObj.setLogNumFiles(kDefaultLogNumFiles);

    auto refuse = [&](const std::string& why) {
        std::cerr << program.programName << ": " << why << "\n";
        appObj.logError(why);
        return 2;
    };
    // The command line's log folder, also before the settings are read: a settings file
    // that cannot be read is then reported in the log.
    auto applyLogDir = [&]() {
        if (!cl.logDir) return true;
        const std::string dir = absoluteFolder(*cl.logDir);
        appObj.setLogFileDir(dir);
        if (appObj.getLogFileDir() != dir) return false;
        appObj.setLogEnabled(true);
        return true;
    };
    if (!applyLogDir()) return refuse("--log-dir is not an existing folder: " + *cl.logDir);
    // A missing file is a first start; a file that is there but cannot be read loses
    // every setting, which the operator must learn of.
    if (!host.loadSettings() && std::filesystem::exists(options.storeFile))
        std::cout << program.programName
                  << ": settings not read, defaults kept: " << host.store().getLastError() << std::endl;
    const std::pair<const std::optional<std::string>*, const char*> folderOptions[] = {
        {&cl.output, "--output"}, {&cl.baseDir, "--base-dir"}, {&cl.templates, "--templates"}};
    for (const auto& [option, name] : folderOptions)
        if (*option && !XAppObj::isUsableFolder(absoluteFolder(**option)))
            return refuse(std::string(name) + " is not an existing folder: " + **option);
    const bool letters = service.lettersSettings;
    if (cl.output) {
        if (letters)
            host.letters().setOutputDir(absoluteFolder(*cl.output));
        else
            host.reports().setOutputDir(absoluteFolder(*cl.output));
    }
    if (cl.baseDir) host.letters().setBaseDir(absoluteFolder(*cl.baseDir));
    if (cl.templates) host.letters().setTemplatesDir(absoluteFolder(*cl.templates));
    if (letters) host.letters().applyFolders();
    if (!applyLogDir()) return refuse("--log-dir is not an existing folder: " + *cl.logDir);
    if (cl.port && *cl.port != 0) appObj.setAppPort(*cl.port);
    const int port = cl.port ? *cl.port : appObj.getAppPort();
    if (!cl.port && port <= 0)
        return refuse("no port to listen on: give --port N or store AppPort in the settings (" +
                      options.storeFile + ")");

    listen.port = port;
    listen.infoText = app + " " + program.version;
    XQVListener listener(host, program.makeProcessor(host));
    std::string why;
    if (!listener.open(listen, &why)) {
        std::cerr << program.programName << ": cannot listen on " << listen.address << ":" << port << ": "
                  << why << "\n";
        appObj.logError("Cannot listen on " + listen.address + ":" + std::to_string(port) + ": " + why);
        return 1;
    }

    const std::string where = listen.address + ":" + std::to_string(listener.port());
    appObj.logMsg(app + " listening on " + std::string(1, XAppObj::kMarkValue) + where);
    std::cout << program.programName << " listening on " << where << std::endl;

    host.startTimers();
    listener.run([] { return stopSignal == 0; });
    // A print in progress ends now, before anything waits for its request lock.
    host.requestStop();
    host.stopTimers();
    listener.stop();
    appObj.logMsg(app + " stopped");
    std::cout << program.programName << " stopped" << std::endl;
    return 0;
}
