/*
 * Serves a service's application information and framework settings as map texts, and applies a
 * changed settings map. A constant table pairs each setting key with a reader that turns the
 * getter's value into text and a writer that hands text to the setter. getSystemSetupInfo and
 * setSystemSetupInfo both walk that one table, so a key added to it is both reported and applied.
 * Keys flagged for request files take part only when the service's description sets
 * requestFileSettings.
 */
#include "service/Xappsvc.h"

#include "platform/vcl/Clock.h"
#include "platform/vcl/Format.h"
#include "service/Xappobj.h"
#include "service/Xqvresponse.h"
#include "service/Xqvwire.h"
#include "xlib/Xmap.h"

namespace {

// One framework setting of the setup map: its key, how its value reads and how a
// value from the map is handed to its setter.
struct SetupEntry {
    const char* key;
    // Plain function pointers: the lambdas made by the builders below capture nothing, so each
    // converts to one and the table can be constexpr.
    std::string (*read)(const XAppObj&);
    void (*write)(XAppObj&, const std::string&);
    bool requestFileKey; // only in the map of a service with requestFileSettings
};

// Get and Set are member-function pointers. The text passes through xqvNumber before the setter
// sees it. The setter's bool result is dropped, so a value the setter turns down leaves the old
// one with no sign to the caller.
template <auto Get, auto Set> constexpr SetupEntry integer(const char* key, bool requestFileKey = false) {
    return {key, [](const XAppObj& a) { return std::to_string((a.*Get)()); },
            [](XAppObj& a, const std::string& v) { (void)(a.*Set)(xqvNumber(v)); }, requestFileKey};
}

template <auto Get, auto Set> constexpr SetupEntry boolean(const char* key) {
    return {key, [](const XAppObj& a) { return std::string((a.*Get)() ? "true" : "false"); },
            // Exactly "true": "True" and "1" are false.
            [](XAppObj& a, const std::string& v) { (void)(a.*Set)(v == "true"); }, false};
}

template <auto Get, auto Set> constexpr SetupEntry text(const char* key) {
    return {key, [](const XAppObj& a) { return (a.*Get)(); },
            [](XAppObj& a, const std::string& v) { (void)(a.*Set)(v); }, false};
}

// In the order in which a changed map is applied.
constexpr SetupEntry kSetup[] = {
    integer<&XAppObj::getAppAliveInt, &XAppObj::setAppAliveInt>("AppAliveInt"),
    text<&XAppObj::getAppInstanceName, &XAppObj::setAppInstanceName>("AppInstanceName"),
    integer<&XAppObj::getAppPort, &XAppObj::setAppPort>("AppPort"),
    boolean<&XAppObj::getAutoRegHalcyra, &XAppObj::setAutoRegHalcyra>("AutoRegHalcyra"),
    integer<&XAppObj::getAutoReRegSec, &XAppObj::setAutoReRegSec>("AutoReRegSec"),
    integer<&XAppObj::getLogCloseAfterSecs, &XAppObj::setLogCloseAfterSecs>("LogCloseAfterSecs"),
    boolean<&XAppObj::getLogEnabled, &XAppObj::setLogEnabled>("LogEnabled"),
    text<&XAppObj::getLogFileDir, &XAppObj::setLogFileDir>("LogFileDir"),
    integer<&XAppObj::getLogMaxSize, &XAppObj::setLogMaxSize>("LogMaxSize"),
    boolean<&XAppObj::getLogMinOnAutoClose, &XAppObj::setLogMinOnAutoClose>("LogMinOnAutoClose"),
    integer<&XAppObj::getLogNumFiles, &XAppObj::setLogNumFiles>("LogNumFiles"),
    boolean<&XAppObj::getLogDetail, &XAppObj::setLogDetail>("LogDetail"),
    boolean<&XAppObj::getLogArchiveRolled, &XAppObj::setLogArchiveRolled>("LogArchiveRolled"),
    integer<&XAppObj::getLogLastReqs, &XAppObj::setLogLastReqs>("LogLastReqs", true),
    integer<&XAppObj::getLogLastRsps, &XAppObj::setLogLastRsps>("LogLastRsps", true),
    integer<&XAppObj::getServerRNXPortalPort, &XAppObj::setServerRNXPortalPort>("ServerRNXPortalPort"),
    text<&XAppObj::getServerIPAddr, &XAppObj::setServerIPAddr>("ServerIPAddr"),
    integer<&XAppObj::getServerTimeout, &XAppObj::setServerTimeout>("ServerTimeout"),
    boolean<&XAppObj::getStartMinimized, &XAppObj::setStartMinimized>("StartMinimized"),
};

// True for every entry without the flag; a flagged entry, such as LogLastReqs, is included only
// when this service's description sets requestFileSettings.
bool inMapOf(const SetupEntry& e, const XAppObj& app) {
    return !e.requestFileKey || serviceDescription(app.getFlavour()).requestFileSettings;
}

std::string dateTimeNumber(double value) {
    return platform::formatNumber("%g", value); // 15 significant digits, "." decimals
}

} // namespace

// One reading of the clock serves UpTime and CurTime, so UpTime is exactly CurTime minus StartTime
// in the reported numbers.
void XAppSvc::getAppInfo(XQVResponse* response, XAppObj* app) {
    if (response == nullptr || app == nullptr) return;
    const double now = platform::toDateTimeNumber(platform::now());
    const double start = platform::toDateTimeNumber(app->getStartTime());
    XMap map;
    map.set("UpTime", dateTimeNumber(now - start));
    map.set("CurTime", dateTimeNumber(now));
    map.set("StartTime", dateTimeNumber(start));
    map.set("TotalReqs", std::to_string(app->getTotalReqs()));
    map.set("TotalReqMSecs", std::to_string(app->getTotalReqMSecs()));
    map.set("ServerIP", app->getServerIPAddr());
    map.set("ServerReg", app->getServerReg());
    map.set("InstanceName", app->getAppInstanceName());
    response->resultLines.push_back(map.toString());
}

std::string XAppSvc::getSystemSetupInfo(XAppObj* app) {
    XMap map;
    if (app != nullptr)
        for (const SetupEntry& e : kSetup)
            if (inMapOf(e, *app)) map.set(e.key, e.read(*app));
    return map.toString();
}

// Every entry in this service's map is written, present in the text or not: a text naming only
// AppPort still hands whatever map.get gives for each missing key to its setter. Entries run in
// table order, so a later setter sees the values the earlier ones took. The result is 0 even when
// app is null.
int XAppSvc::setSystemSetupInfo(const std::string& text, XAppObj* app) {
    if (app == nullptr) return 0;
    const XMap map(text);
    for (const SetupEntry& e : kSetup)
        if (inMapOf(e, *app)) e.write(*app, map.get(e.key));
    return 0;
}
