/*
 * Tests for ServiceHost. Each test builds a host from options (flavour, version, store file), or
 * reads the options from an ini file. Values are set through the host's app object and store, then
 * saved and read back by a new host over the same file. Other tests check that stored values still
 * pass the setters' checks, that the host is the service context only while it exists, and that
 * messages from several threads are all counted in the host's history.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "service/ServiceHost.h"
#include "service_support.h"

namespace {

using namespace servicetest;

class HostTest : public TempFolderTest {
protected:
    // A Reports host with a fixed version, its store file in the test folder; tests pass another
    // flavour when they need one.
    ServiceHostOptions options(ServiceFlavour f = ServiceFlavour::Reports) const {
        ServiceHostOptions o;
        o.flavour = f;
        o.version = "2.1.0";
        o.storeFile = path("QVReports.XEC");
        return o;
    }
};

TEST_F(HostTest, IsTheServiceContextWhileInstalled) {
    {
        ServiceHost host(options());
        EXPECT_EQ(host.appName(), "QVReports");
        host.install();
        ASSERT_EQ(serviceContext(), &host);
        host.reports().setOutputDir(dir_);
        EXPECT_EQ(serviceContext()->outputFolder(), dir_);
        host.reports().setOutputDir("relative/out"); // refused, logged
        EXPECT_EQ(serviceContext()->outputFolder(), dir_);
        serviceContext()->appLog("from a report");
        const auto lines = host.history().lines();
        ASSERT_GE(lines.size(), 2u);
        // History lines begin with a 20-character stamp ("03/09/2026 14:05:07 "), so the message
        // starts at offset 20; the refusal of the relative folder is the first line.
        EXPECT_EQ(lines[0].substr(20, 15), "\x1dOutputDir kept");
        EXPECT_EQ(lines.back(), "03/09/2026 14:05:07 from a report");
        host.setTemplateFolder("/templates");
        EXPECT_EQ(serviceContext()->templateFolder(), "/templates");
    }
    EXPECT_EQ(serviceContext(), nullptr);
}

TEST_F(HostTest, SettingsSurviveARestart) {
    fs::create_directory(path("logs"));
    {
        ServiceHost host(options());
        XAppObj& app = host.app();
        app.setAppPort(5100);
        app.setAppInstanceName("Branch 7");
        app.setLogFileDir(path("logs"));
        app.setLogNumFiles(5);
        app.setLogMaxSize(300);
        app.setLogEnabled(true);
        app.setLogDetail(true);
        app.setServerTimeout(2500);
        app.setLogLastReqs(3);
        host.store().writeString("OutputDir", dir_);
        host.store().writeBool("OutputPDFs", true);
        ASSERT_TRUE(host.saveSettings());
        app.logMsg("first run");
    }
    // The saved store may be read and written only by its owner.
    EXPECT_EQ(modeOf(path("QVReports.XEC")), 0600u);

    ServiceHost host(options());
    // A new host holds defaults until loadSettings runs; building it reads nothing.
    EXPECT_EQ(host.app().getAppPort(), 0); // defaults before reading
    EXPECT_EQ(host.app().getLogLastReqs(), 0);
    ASSERT_TRUE(host.loadSettings());
    XAppObj& app = host.app();
    EXPECT_EQ(app.getAppPort(), 5100);
    EXPECT_EQ(app.getAppInstanceName(), "Branch 7");
    EXPECT_EQ(app.getLogFileDir(), path("logs"));
    EXPECT_EQ(app.getLogNumFiles(), 5);
    EXPECT_EQ(app.getLogMaxSize(), 300);
    EXPECT_TRUE(app.getLogEnabled() && app.getLogDetail());
    EXPECT_EQ(app.getServerTimeout(), 2500);
    EXPECT_EQ(app.getLogLastReqs(), 3);
    // Loading also passes the log settings to the log file, and OutputDir and OutputPDFs to the
    // reports model.
    EXPECT_EQ(host.logFile().getDirectory(), path("logs"));
    EXPECT_EQ(host.logFile().getNumFiles(), 5u);
    EXPECT_EQ(host.reports().getOutputDir(), dir_);
    EXPECT_TRUE(host.reports().getOutputPDFs());
    EXPECT_FALSE(host.reports().getOutputTIFs());
    app.logMsg("second run");
    // The log is closed before its file is read; the expected text holds both runs' lines, so the
    // second host adds to the first run's file.
    host.logFile().close();
    EXPECT_EQ(readFile(path("logs/QVReportsSvc.LOG")),
              "03/09/2026 14:05:07 first run\r\n03/09/2026 14:05:07 second run\r\n");
}

// The values are written straight into the store, past the setters; loading must put each through
// the setter's check: port 70000 becomes 0, 1000 log files become 99, and a relative log folder
// and a missing output folder become empty.
TEST_F(HostTest, StoredHostileValuesGetTheSettersChecks) {
    {
        XECUtil store(path("QVReports.XEC"), "<Default>");
        store.writeInteger("AppPort", 70000);
        store.writeInteger("LogNumFiles", 1000);
        store.writeString("LogFileDir", "../elsewhere");
        store.writeString("OutputDir", "/no/such/folder");
        ASSERT_TRUE(store.save(path("QVReports.XEC"), true));
    }
    ServiceHost host(options());
    ASSERT_TRUE(host.loadSettings());
    EXPECT_EQ(host.app().getAppPort(), 0);
    EXPECT_EQ(host.app().getLogNumFiles(), 99);
    EXPECT_EQ(host.app().getLogFileDir(), "");
    EXPECT_EQ(host.reports().getOutputDir(), "");
    // One error message per refused value, in the order they are read.
    std::string errors;
    for (const std::string& l : host.history().lines())
        for (const char* key : {"AppPort kept", "LogFileDir kept", "OutputDir kept"})
            if (l.compare(21, std::string(key).size(), key) == 0) errors += key + std::string(";");
    // The expected order is the order of reading, not the order the store was written: LogFileDir
    // comes before AppPort.
    EXPECT_EQ(errors, "LogFileDir kept;AppPort kept;OutputDir kept;");
}

TEST_F(HostTest, PassPhraseComesFromTheSettingsFile) {
    // The section is named after the flavour; it gives the store's path and the phrase that
    // protects it.
    std::ofstream(path("svc.ini")) << "[QVLetters]\nSettingsFile=" << path("L.XEC")
                                   << "\nSettingsPassPhrase=site phrase\n";
    ServiceHostOptions o = ServiceHostOptions::fromIni(path("svc.ini"), ServiceFlavour::Letters, "3");
    EXPECT_EQ(o.storeFile, path("L.XEC"));
    EXPECT_EQ(o.passPhrase, "site phrase");
    EXPECT_EQ(o.storeUser, "<Default>");
    {
        ServiceHost host(o);
        host.app().setAppPort(4000);
        ASSERT_TRUE(host.saveSettings());
    }
    ServiceHost same(o);
    ASSERT_TRUE(same.loadSettings());
    EXPECT_EQ(same.app().getAppPort(), 4000);

    ServiceHostOptions builtIn = o;
    builtIn.passPhrase = XECUtil::kDefaultPassPhrase;
    // The same store opened with the built-in phrase fails to load, and the port stays at its
    // default of 0.
    ServiceHost other(builtIn);
    EXPECT_FALSE(other.loadSettings());
    EXPECT_EQ(other.app().getAppPort(), 0);

    // With no ini file every option takes its default: the built-in phrase and a store named after
    // the flavour in the current folder.
    const ServiceHostOptions defaults =
        ServiceHostOptions::fromIni(path("none.ini"), ServiceFlavour::Reports, "3");
    EXPECT_EQ(defaults.passPhrase, XECUtil::kDefaultPassPhrase);
    EXPECT_EQ(defaults.storeFile, "./QVReports.XEC");
    EXPECT_FALSE(defaults.monitor.any()); // the monitoring timers are off unless asked for
    EXPECT_TRUE(defaults.printers.empty());
}

TEST_F(HostTest, TimersAndPrintersComeFromTheSettingsFile) {
    std::ofstream(path("svc.ini")) << "[QVReports]\nRegisterAtStart=1\nAliveSecs=30\nReRegisterSecs=120\n"
                                   << "Printers= Front Desk ,Vault,,\n";
    const ServiceHostOptions o = ServiceHostOptions::fromIni(path("svc.ini"), ServiceFlavour::Reports, "3");
    EXPECT_TRUE(o.monitor.registerAtStart);
    EXPECT_EQ(o.monitor.aliveSecs, 30);
    EXPECT_EQ(o.monitor.reRegisterSecs, 120);
    // The printer list is split on commas, each name trimmed of spaces, and the empty items
    // dropped.
    EXPECT_EQ(o.printers, (std::vector<std::string>{"Front Desk", "Vault"}));
    ServiceHost host(o);
    // The host hands the printer list to its reports model unchanged.
    EXPECT_EQ(host.reports().getPrinters().items, o.printers);
}

TEST_F(HostTest, ModelsAndMarkers) {
    ServiceHost host(options(ServiceFlavour::Letters));
    EXPECT_EQ(host.app().getAppName(), "QVLetters");
    // Labels keep text, colour and position for each label separately; a label never set compares
    // equal to a default LabelState.
    host.labels().setText(HostLabel::ServerRegistered, "NOT Registered");
    host.labels().setColour(HostLabel::ServerRegistered, 0xFF0000);
    host.labels().setPosition(HostLabel::ServerRegistered, 10, 20);
    EXPECT_EQ(host.labels().get(HostLabel::ServerRegistered),
              (LabelState{"NOT Registered", 0xFF0000, 10, 20}));
    EXPECT_EQ(host.labels().get(HostLabel::ServerIP), LabelState{});
    EXPECT_EQ(host.shutdownMarker(), 0);
    host.setShutdownMarker(ServiceHost::kShutdownRequested);
    // kShutdownRequested has the value 2, and a new host starts at 0.
    EXPECT_EQ(host.shutdownMarker(), 2);
    {
        std::lock_guard<std::mutex> held(host.requestLock());
        EXPECT_FALSE(host.requestLock().try_lock());
    }
    EXPECT_EQ(host.currentRequest(), nullptr);
    // The app object's stats pointer is the host's own stats object.
    EXPECT_EQ(host.app().getStats(), &host.stats());
}

} // namespace

namespace {

TEST(HostThreads, MessagesFromSeveralThreadsAreAllCounted) {
    // The store path lies in a folder that does not exist; the host is built but nothing is loaded
    // or saved.
    ServiceHostOptions o;
    o.storeFile = "/nonexistent/QVReports.XEC";
    ServiceHost host(o);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&host] {
            for (int i = 0; i < 200; ++i)
                host.appLog(std::string(70, 'a')); // two pieces each
        });
    for (auto& th : threads)
        th.join();
    // 4 threads × 200 messages × 2 pieces = 1600: the tag and the count both reach 1600, so no
    // piece is lost or counted twice under contention.
    EXPECT_EQ(host.history().tag(), 1600);
    EXPECT_EQ(host.history().count(), 1600u);
}

} // namespace
