/*
 * Checks how XAppSvc turns an XAppObj's settings into an XMap text and applies such a text back,
 * and how XQVRSvc does the same for the reports output folder. Each test starts in a fresh
 * temporary folder with a HistoryModel attached to the app object, so log lines from setters can
 * be counted. The round trip works only because getSystemSetupInfo writes each setting and
 * setSystemSetupInfo reads each one back. Other tests cover missing keys, strictly parsed values,
 * the letters flavour and the map that getAppInfo returns.
 */
#include <gtest/gtest.h>

#include "service/HistoryModel.h"
#include "service/Qvreportsobj.h"
#include "service/Xappobj.h"
#include "service/Xappsvc.h"
#include "service/Xqvresponse.h"
#include "service/Xqvrsvc.h"
#include "service_support.h"
#include "xlib/Xmap.h"

namespace {

using namespace servicetest;

class SetupSvcTest : public TempFolderTest {
protected:
    // The base SetUp must run first so that path() points into the fresh folder. The logs folder
    // must exist before configure() runs, because setLogFileDir keeps its old value when the
    // folder does not exist.
    void SetUp() override {
        TempFolderTest::SetUp();
        app.setHistory(&history);
        fs::create_directory(path("logs"));
    }
    // Every setting of the map away from its initial value.
    void configure(XAppObj& a) {
        a.setAppAliveInt(45);
        a.setAppInstanceName("Branch 7");
        a.setAppPort(5100);
        a.setAutoRegHalcyra(true);
        a.setAutoReRegSec(90);
        a.setLogCloseAfterSecs(30);
        a.setLogEnabled(true);
        a.setLogFileDir(path("logs"));
        a.setLogMaxSize(300);
        a.setLogMinOnAutoClose(true);
        a.setLogNumFiles(5);
        a.setLogDetail(true);
        a.setLogArchiveRolled(true);
        a.setLogLastReqs(3);
        a.setLogLastRsps(4);
        a.setServerRNXPortalPort(7001);
        a.setServerIPAddr("10.0.0.9");
        // 2500 lies inside the timeout clamp of 100 to 600000, so it reads back unchanged. In the
        // same way, 300 and 5 stay below the LogMaxSize and LogNumFiles caps.
        a.setServerTimeout(2500);
        a.setStartMinimized(true);
    }
    // Declared before app, so it is already constructed when SetUp hands its address to app.
    HistoryModel history;
    XAppObj app{ServiceFlavour::Reports, "2.1.0"};
    XAppSvc svc;
};

TEST_F(SetupSvcTest, SystemSetupRoundTripsThroughAnotherObject) {
    configure(app);
    const std::string text = svc.getSystemSetupInfo(&app);
    XAppObj other(ServiceFlavour::Reports, "2.1.0");
    // A result of 0 means success. other is freshly built, so any value it ends with can only have
    // come from the text.
    EXPECT_EQ(svc.setSystemSetupInfo(text, &other), 0);
    // Comparing the whole texts catches any setting that the getter writes but the setter skips.
    EXPECT_EQ(svc.getSystemSetupInfo(&other), text);
    EXPECT_EQ(other.getLogFileDir(), path("logs"));
    EXPECT_EQ(other.getServerTimeout(), 2500);

    // and the unchanged text applied to the object itself logs nothing
    const size_t lines = history.count();
    // Setters that receive their current value add no history line, so the count taken before this
    // call still holds.
    svc.setSystemSetupInfo(text, &app);
    EXPECT_EQ(svc.getSystemSetupInfo(&app), text);
    EXPECT_EQ(history.count(), lines);
}

TEST_F(SetupSvcTest, MapKeysInByteOrderWithTheirForms) {
    configure(app);
    // The entries come out in plain byte order. "AutoReRegSec" comes before "AutoRegHalcyra"
    // because 'R' (0x52) sorts below 'g' (0x67). Upper-case names also sort ahead of lower-case
    // ones.
    const XMap map(svc.getSystemSetupInfo(&app));
    std::vector<std::string> keys;
    for (const auto& [k, v] : map.entries)
        keys.push_back(k);
    const std::vector<std::string> expected = {
        "AppAliveInt",      "AppInstanceName",     "AppPort",       "AutoReRegSec",      "AutoRegHalcyra",
        "LogArchiveRolled", "LogCloseAfterSecs",   "LogDetail",     "LogEnabled",        "LogFileDir",
        "LogLastReqs",      "LogLastRsps",         "LogMaxSize",    "LogMinOnAutoClose", "LogNumFiles",
        "ServerIPAddr",     "ServerRNXPortalPort", "ServerTimeout", "StartMinimized"};
    EXPECT_EQ(keys, expected);
    // Flags are written as the words true and false, and numbers as decimal text.
    EXPECT_EQ(map.get("AutoRegHalcyra"), "true");
    EXPECT_EQ(map.get("LogMaxSize"), "300");
    EXPECT_EQ(map.get("AppInstanceName"), "Branch 7");

    // The letters service has no request and response file settings.
    XAppObj letters(ServiceFlavour::Letters, "1.0");
    const XMap lettersMap(svc.getSystemSetupInfo(&letters));
    // 17 is the 19 keys above without LogLastReqs and LogLastRsps.
    EXPECT_EQ(lettersMap.count(), 17);
    EXPECT_EQ(lettersMap.entries.count("LogLastReqs"), 0u);
    letters.setLogLastReqs(6);
    // Keys that this flavour does not carry are left alone by an empty map, so the 6 set directly
    // survives.
    svc.setSystemSetupInfo(XMap().toString(), &letters);
    EXPECT_EQ(letters.getLogLastReqs(), 6);
}

TEST_F(SetupSvcTest, MissingKeysResetWithinTheSettersRules) {
    configure(app);
    // An empty map and text that is not a map are handled alike. Each key counts as missing, so
    // each setter receives an empty or zero value and then applies its own rules.
    for (const std::string& text : {XMap().toString(), std::string("not a map")}) {
        // Re-configured on each pass, so the second text starts from set values and not from what
        // the first pass reset.
        configure(app);
        EXPECT_EQ(svc.setSystemSetupInfo(text, &app), 0);
        EXPECT_FALSE(app.getAutoRegHalcyra());
        EXPECT_FALSE(app.getLogEnabled());
        EXPECT_FALSE(app.getLogDetail());
        EXPECT_FALSE(app.getStartMinimized());
        EXPECT_EQ(app.getAppAliveInt(), 0);
        EXPECT_EQ(app.getLogNumFiles(), 0);
        EXPECT_EQ(app.getLogLastRsps(), 0);
        EXPECT_EQ(app.getServerRNXPortalPort(), 0);
        EXPECT_EQ(app.getServerIPAddr(), "");
        // An empty name falls back to the flavour's default name.
        EXPECT_EQ(app.getAppInstanceName(), "QVReports Main");
        EXPECT_EQ(app.getAppPort(), 5100);                             // 0 is refused
        EXPECT_EQ(app.getServerTimeout(), XAppObj::kMinServerTimeout); // clamped
        EXPECT_EQ(app.getLogFileDir(), path("logs"));                  // kept, with an error line
    }
}

// Only the exact lower-case "true" sets a flag. A number must be whole decimal text, optionally
// negative, that fits an int. Anything else gives 0: a leading space, a trailing letter, or
// 99999999999, which overflows.
TEST_F(SetupSvcTest, ValuesAreReadStrictly) {
    struct Case {
        const char* value;
        bool flag;
        int number;
    };
    const Case cases[] = {{"true", true, 0}, {"True", false, 0}, {"1", false, 1},          {"12x", false, 0},
                          {" 7", false, 0},  {"-3", false, -3},  {"99999999999", false, 0}};
    for (const Case& c : cases) {
        // The map holds only these two keys, so every other setting is reset too; only these two
        // are checked.
        XMap map;
        map.set("LogDetail", c.value);
        map.set("AppAliveInt", c.value);
        svc.setSystemSetupInfo(map.toString(), &app);
        EXPECT_EQ(app.getLogDetail(), c.flag) << c.value;
        EXPECT_EQ(app.getAppAliveInt(), c.number) << c.value;
    }
}

TEST_F(SetupSvcTest, AppInfoCarriesTimesAndCounters) {
    app.setStartTime(platform::DateTime{2026, 3, 8, 2, 5, 7, 250}); // 1.5 days before the clock
    app.setTotalReqs(12);
    app.addTotalReqMSecs(3400);
    app.setServerIPAddr("10.0.0.9");
    app.setServerReg("Registered");
    // The result code given to the response passes through unchanged. getAppInfo adds a single
    // line holding an 8-key map.
    XQVResponse response(5);
    svc.getAppInfo(&response, &app);
    EXPECT_EQ(response.resultCode, 5);
    ASSERT_EQ(response.resultLines.size(), 1u);
    const XMap map(response.resultLines[0]);
    EXPECT_EQ(map.count(), 8);
    EXPECT_EQ(map.get("UpTime"), "1.5");
    // 9 March 2026 is day 46090; 14:05:07.250 is 50707.25 s of 86400
    EXPECT_EQ(map.get("CurTime").substr(0, 14), "46090.58688946");
    EXPECT_EQ(map.get("StartTime").substr(0, 14), "46089.08688946");
    EXPECT_EQ(map.get("TotalReqs"), "12");
    EXPECT_EQ(map.get("TotalReqMSecs"), "3400");
    EXPECT_EQ(map.get("ServerIP"), "10.0.0.9");
    EXPECT_EQ(map.get("ServerReg"), "Registered");
    EXPECT_EQ(map.get("InstanceName"), "QVReports Main");

    EXPECT_EQ(platform::toDateTimeNumber(platform::DateTime{1899, 12, 30}), 0.0);
    // 18 hours is 0.75 of a day, added to day −1, which gives −0.25. So the fraction is added to a
    // negative day number rather than taken from it.
    EXPECT_EQ(platform::toDateTimeNumber(platform::DateTime{1899, 12, 29, 18}), -0.25);
    // 36526 whole days plus 0.5 for noon.
    EXPECT_EQ(platform::toDateTimeNumber(platform::DateTime{2000, 1, 1, 12}), 36526.5);
}

TEST_F(SetupSvcTest, GeneralSetupCarriesTheOutputFolder) {
    QVReportsObj reports(&app);
    XQVRSvc rsvc;
    reports.setOutputDir(dir_);
    const std::string text = rsvc.getGeneralSetupInfo(&reports);
    // The expected text is built from raw control characters around one key and value, which pins
    // the exact separators that the XMap format uses.
    EXPECT_EQ(text, XMap(std::string("\x1c") + "OutputDir\x18" + dir_ + "\x1d").toString());
    fs::create_directory(path("out"));
    XMap other;
    other.set("OutputDir", path("out"));
    EXPECT_EQ(rsvc.setGeneralSetupInfo(other.toString(), &reports), 0);
    EXPECT_EQ(reports.getOutputDir(), path("out"));
    EXPECT_EQ(rsvc.setGeneralSetupInfo(text, &reports), 0);
    EXPECT_EQ(reports.getOutputDir(), dir_);
    // With OutputDir missing, the value passed is empty, so the setter refuses it.
    rsvc.setGeneralSetupInfo(XMap().toString(), &reports); // a missing folder is refused: kept
    EXPECT_EQ(reports.getOutputDir(), dir_);
}

} // namespace
