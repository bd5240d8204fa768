/*
 * Holds the application object's settings, log output and monitoring-server client. logMsg() is
 * the single path to the history model and the rolling log file: it splits text into pieces,
 * carries marker characters between pieces, and writes the log under logMutex. Request and
 * response files go to the log folder under time-stamped names. Setters check and clamp each
 * value, and most pass it on to the log file. loadSettings() and saveSettings() move the values
 * through the XECUtil store. The register, alive, unregister and ping operations all go through
 * serverRequest(), askServer() and exchange(), then update the label model. The history, log file,
 * store, stats and labels pointers are each checked for null before use.
 */
#include "service/Xappobj.h"

#include <algorithm>
#include <sys/stat.h>
#include <utility>

#include "platform/vcl/Format.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/Stream.h"
#include "service/HistoryModel.h"
#include "service/LabelModel.h"
#include "service/Xecutil.h"
#include "service/Xlogfile.h"
#include "service/Xqvrequest.h"
#include "service/Xqvresponse.h"
#include "service/Xqvsocket.h"
#include "service/Xqvstats.h"

namespace {

const char* const kHex = "0123456789ABCDEF";

// Request and response files hold whole data blocks: owner only.
constexpr unsigned kRequestLogMode = 0600;

// Returns v limited to the range lo to hi; for example, clampInt(12, 0, 10) gives 10.
int clampInt(int v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

XAppObj::XAppObj(ServiceFlavour flavour_, std::string version_)
    : flavour(flavour_), version(std::move(version_)), startTime(platform::now()),
      instanceName(defaultInstanceNameOf(flavour_)) {}

// ---- logging ---------------------------------------------------------------------

void XAppObj::logMsg(const std::string& text) {
    // The marker is a control character from 26 to 31 found in the previous full piece; it is put
    // in front of the next piece so that piece keeps the same marking.
    char marker = kMarkNeutral;
    const size_t n = text.size();
    size_t pos = 0;
    // A do-while, so empty text still logs one empty line. Text of length 2*kPieceLength+1 gives
    // three pieces, the last one a single character.
    do {
        std::string piece = text.substr(pos, kPieceLength);
        if (marker != kMarkNeutral) {
            piece.insert(piece.begin(), marker);
            marker = kMarkNeutral;
        }
        // Only a full piece hands its last marker on to the next one.
        if (n - pos >= kPieceLength)
            for (char c : piece)
                if (c >= 26 && c <= 31) marker = c;
        // The history line is time-stamped and added outside logMutex; only the log file is
        // serialised.
        if (!historyOff && history != nullptr)
            history->add(platform::formatDateTime("mm/dd/yyyy hh:nn:ss", platform::now()) + " " + piece);
        {
            // Serialises opening and writing the log file among the threads that log.
            std::lock_guard<std::mutex> lock(logMutex);
            if (logFile != nullptr && logFile->getEnabled()) {
                // The file is opened lazily on the first line written while it is closed, without
                // a leading newline.
                if (!logFile->isOpen()) {
                    logFile->setLeadingNewLine(false);
                    logFile->open();
                }
                // Marker and other control characters are stripped from the file line, so they
                // only reach the history model.
                logFile->write(stripControlChars(piece), false);
                idleCount = 0;
            }
        }
        pos += kPieceLength;
    } while (pos < n);
    // The history is trimmed to kHistoryLines once, after all pieces of this text have been added.
    if (!historyOff && history != nullptr) history->deleteFirstAbove(kHistoryLines);
}

void XAppObj::logDetail(const std::string& text) {
    // Detail lines are dropped unless LogDetail is on; logVerbose below depends on debugFlag
    // instead, with the same marker.
    if (logDetailOn) logMsg(std::string(1, kMarkDetail) + text);
}

void XAppObj::logError(const std::string& text) {
    logMsg(std::string(1, kMarkError) + text);
}

void XAppObj::logVerbose(const std::string& text) {
    if (debugFlag) logMsg(std::string(1, kMarkDetail) + text);
}

// Makes a line readable for display. The separator codes 28 to 31, 5 and 24 always become the
// printable characters {, }, [, ], a comma and =. Other codes become a name or hex: code 7 gives
// "(07)" and byte 200 gives "(C8)".
std::string XAppObj::showControlChars(const std::string& text) const {
    const bool raw = serviceDescription(flavour).rawLogText;
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // The cast to unsigned char keeps bytes above 127 positive, so they reach the hex branch
        // instead of being negative.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case 28:
            out += '{';
            continue;
        case 29:
            out += '}';
            continue;
        case 30:
            out += '[';
            continue;
        case 31:
            out += ']';
            continue;
        case 5:
            out += ',';
            continue;
        case 24:
            out += '=';
            continue;
        default:
            break;
        }
        // The letters service shows only the separators; everything else is copied.
        if (raw || (c >= 32 && c <= 126)) {
            out += ch;
        } else if (c == 25) {
            out += "(KV)";
        } else if (c == 13) {
            out += "(CR)";
        } else if (c == 10) {
            out += "(LF)";
        } else if (c == 9) {
            out += "(HT)";
        } else {
            out += '(';
            // The high and low nibbles index kHex; for example, 27 (0x1B) gives "1" then "B".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            out += ')';
        }
    }
    return out;
}

std::string XAppObj::stripControlChars(const std::string& text) const {
    const bool raw = serviceDescription(flavour).rawLogText;
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // The reports service keeps 32 to 127 only; the letters service drops only codes below 32.
        if (c >= 32 && (c <= 127 || raw)) out += ch;
    }
    return out;
}

std::string XAppObj::loggedName(const std::string& name) const {
    return serviceDescription(flavour).rawLogText ? platform::escapeControlChars(name)
                                                  : platform::escapeToAscii(name);
}

// Shows milliseconds below one second, otherwise seconds with three decimals: 999 gives "999
// msec", 1000 gives "1.000 sec" and 61234 gives "61.234 sec".
std::string XAppObj::elapsedText(unsigned msec) {
    std::string t = std::to_string(msec);
    if (msec < 1000) return t + " msec";
    return t.substr(0, t.size() - 3) + "." + t.substr(t.size() - 3) + " sec";
}

void XAppObj::addTotalReqMSecs(int msecs) {
    // The sum is done in unsigned 32-bit arithmetic, so a total past the int range wraps around
    // instead of being signed overflow.
    totalReqMSecs = static_cast<int>(static_cast<uint32_t>(totalReqMSecs) + static_cast<uint32_t>(msecs));
}

// ---- request and response files ----------------------------------------------------

namespace {

// The name is the prefix, the time to the second and ".TXT". Two files with the same prefix made
// in the same second get the same name.
std::string stampedName(const std::string& folder, const char* prefix) {
    return platform::joinPath(folder,
                              prefix + platform::formatDateTime("yyyymmddhhnnss", platform::now()) + ".TXT");
}

} // namespace

void XAppObj::logRequest(const XQVRequest* request) {
    // An empty folder setting would put the file wherever the service happens to run.
    if (request == nullptr || logFileDir.empty()) return;
    // File layout: the op code line, one line per parameter, the data length line, then the raw
    // data with no line ending added.
    std::string text = request->opCode + "\r\n";
    for (const std::string& p : request->params.items)
        text += p + "\r\n";
    text += std::to_string(request->dataLength) + "\r\n";
    // Only the data actually held is copied. A dataLength of 10 with 4 bytes of data writes 4
    // bytes.
    if (request->dataLength > 0)
        text.append(request->data, 0,
                    std::min(static_cast<size_t>(request->dataLength), request->data.size()));
    // A file that cannot be created or written is silently skipped, so request logging never fails
    // the request.
    try {
        platform::FileStream file(stampedName(logFileDir, "Req"), platform::FileStream::Mode::Create,
                                  kRequestLogMode);
        file.write(text);
    } catch (const std::exception&) {
    }
}

void XAppObj::logResponse(const XQVResponse* response) {
    if (response == nullptr || logFileDir.empty()) return;
    (void)response->saveToFile(stampedName(logFileDir, "Rsp"));
}

// ---- settings --------------------------------------------------------------------

bool XAppObj::isUsableFolder(const std::string& folder) {
    // Accepts an absolute path that exists and is a directory. An existing relative folder such as
    // "logs" is refused, which is why the service program makes command-line folders absolute
    // first.
    struct stat st {};
    return platform::isAbsolutePath(folder) && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool XAppObj::takeFolderSetting(XAppObj* log, std::string& slot, const std::string& value,
                                const std::string& key) {
    // Returns true in every case. A refused folder is logged and the slot keeps its old value, so
    // callers detect refusal by comparing the slot before and after.
    const std::string folder = platform::toPosixSeparators(value);
    if (folder == slot) return true; // a settings map sends the folder back unchanged
    if (!isUsableFolder(folder)) {
        if (log != nullptr)
            log->logError(key + " kept, not an existing absolute folder: " + platform::dataExcerpt(folder));
        return true;
    }
    slot = folder;
    return true;
}

bool XAppObj::checkOutputDir(const std::string& folder) {
    // Reports an empty or missing output folder as error lines in the log and returns false; the
    // folder is not created.
    if (folder.empty()) {
        logError(" Output Directory: <None>");
        return false;
    }
    if (isUsableFolder(folder)) return true;
    logError(" Output Directory not found:");
    logError(" " + folder);
    return false;
}

bool XAppObj::setAppPort(int v) {
    // Port 0 is refused here, so the service program calls this only for a nonzero --port.
    if (v < 1 || v > kMaxPort) return false;
    appPort = v;
    return true;
}

bool XAppObj::boundedText(const std::string& v, const char* key) {
    // Texts longer than kMaxSettingText are refused with an error line, and the setting keeps its
    // old value.
    if (v.size() <= kMaxSettingText) return true;
    logError(std::string(key) + " kept, longer than " + std::to_string(kMaxSettingText) +
             " characters: " + std::to_string(v.size()));
    return false;
}

bool XAppObj::setAppInstanceName(const std::string& v) {
    if (!boundedText(v, "AppInstanceName")) return false;
    // An empty name falls back to the flavour's default instance name.
    instanceName = v.empty() ? defaultInstanceNameOf(flavour) : v;
    return true;
}

bool XAppObj::setServerIPAddr(const std::string& v) {
    if (!boundedText(v, "ServerIPAddr")) return false;
    serverIPAddr = v;
    return true;
}

bool XAppObj::setServerTimeout(int v) {
    // Out-of-range timeouts are clamped rather than refused, so this always returns true.
    serverTimeout = clampInt(v, kMinServerTimeout, kMaxServerTimeout);
    return true;
}
bool XAppObj::setLogFileDir(const std::string& v) {
    // The log file is told of the folder only when it really changed. A refused or unchanged value
    // returns true without touching the file, and the service program checks getLogFileDir() to
    // see whether its folder was taken.
    const std::string before = logFileDir;
    takeFolderSetting(this, logFileDir, v, "LogFileDir");
    if (logFileDir == before) return true;
    return toLogFile([&](XLogFile& f) { f.setDirectory(logFileDir); });
}

bool XAppObj::setLogEnabled(bool v) {
    logEnabled = v;
    return toLogFile([&](XLogFile& f) { f.setEnabled(v); });
}

bool XAppObj::setLogNumFiles(int v) {
    // The count is clamped to 0 to kMaxLogNumFiles before it is stored and passed on.
    logNumFiles = clampInt(v, 0, kMaxLogNumFiles);
    return toLogFile([&](XLogFile& f) { f.setNumFiles(static_cast<uint32_t>(logNumFiles)); });
}

bool XAppObj::setLogMaxSize(int v) {
    // Stored in thousands of bytes and converted for the file: 1000 gives 1,000,000 bytes. The
    // product is taken in 64 bits before it is narrowed to 32.
    logMaxSize = clampInt(v, 0, kMaxLogMaxSize);
    return toLogFile(
        [&](XLogFile& f) { f.setMaxSize(static_cast<uint32_t>(static_cast<uint64_t>(logMaxSize) * 1000)); });
}

bool XAppObj::setLogCloseAfterSecs(int v) {
    logCloseAfterSecs = v;
    return toLogFile([&](XLogFile& f) { f.setCloseAfterSecs(v); });
}

bool XAppObj::setLogArchiveRolled(bool v) {
    logArchiveRolled = v;
    return toLogFile([&](XLogFile& f) { f.setArchiveRolled(v); });
}

void XAppObj::saveSettings() {
    // Without a store nothing is written. The monitoring-server keys are written only in monitor
    // mode.
    if (store == nullptr) return;
    XECUtil& s = *store;
    s.writeInteger("AppPort", appPort);
    s.writeString("AppInstanceName", instanceName);
    s.writeString("ServerIPAddr", serverIPAddr);
    s.writeInteger("ServerRNXPortalPort", serverRNXPortalPort);
    s.writeInteger("ServerTimeout", serverTimeout);
    s.writeInteger("AppAliveInt", appAliveInt);
    s.writeInteger("AutoReRegSec", autoReRegSec);
    s.writeBool("AutoRegHalcyra", autoRegHalcyra);
    s.writeString("LogFileDir", logFileDir);
    s.writeBool("LogEnabled", logEnabled);
    s.writeInteger("LogNumFiles", logNumFiles);
    s.writeInteger("LogMaxSize", logMaxSize);
    s.writeInteger("LogCloseAfterSecs", logCloseAfterSecs);
    s.writeBool("LogMinOnAutoClose", logMinOnAutoClose);
    s.writeBool("LogDetail", logDetailOn);
    s.writeBool("LogArchiveRolled", logArchiveRolled);
    s.writeInteger("LogLastReqs", logLastReqs);
    s.writeInteger("LogLastRsps", logLastRsps);
    s.writeInteger("MainFormLeft", mainFormLeft);
    s.writeInteger("MainFormTop", mainFormTop);
    s.writeInteger("MainFormHeight", mainFormHeight);
    s.writeInteger("MainFormWidth", mainFormWidth);
    if (monitorMode) {
        s.writeString("MonServerIPAddr", monServerIPAddr);
        s.writeInteger("MonServerTimeout", monServerTimeout);
        s.writeInteger("MonServerPort", monServerPort);
        s.writeBool("MonRefreshOnStartup", monRefreshOnStartup);
        s.writeInteger("MonMaxSvcLines", monMaxSvcLines);
    }
    s.writeBool("StartMinimized", startMinimized);
}

// Applies each key only if the store holds it with the expected type letter ('I', 'B' or 'S'), so
// missing keys keep the values already set. Setters check their values; the window and monitor
// fields are assigned unchecked.
void XAppObj::loadSettings() {
    if (store == nullptr) return;
    const XECUtil& s = *store;
    auto integer = [&](const char* key, auto set) {
        if (s.hasEntry(key, 'I')) set(s.readInteger(key, 0));
    };
    auto boolean = [&](const char* key, auto set) {
        if (s.hasEntry(key, 'B')) set(s.readBool(key, false));
    };
    auto text = [&](const char* key, auto set) {
        if (s.hasEntry(key, 'S')) set(s.readString(key, ""));
    };
    // The folder first, so that the first line logged lands in it.
    text("LogFileDir", [this](const std::string& v) { setLogFileDir(v); });
    integer("LogNumFiles", [this](int v) { setLogNumFiles(v); });
    integer("LogMaxSize", [this](int v) { setLogMaxSize(v); });
    integer("LogCloseAfterSecs", [this](int v) { setLogCloseAfterSecs(v); });
    boolean("LogArchiveRolled", [this](bool v) { setLogArchiveRolled(v); });
    // LogEnabled comes after the folder, file count and size, so the log is switched on with those
    // already in place.
    boolean("LogEnabled", [this](bool v) { setLogEnabled(v); });
    boolean("LogMinOnAutoClose", [this](bool v) { setLogMinOnAutoClose(v); });
    boolean("LogDetail", [this](bool v) { setLogDetail(v); });
    integer("LogLastReqs", [this](int v) { setLogLastReqs(v); });
    integer("LogLastRsps", [this](int v) { setLogLastRsps(v); });
    // AppPort is the one integer whose refusal is logged here; the other setters clamp or log by
    // themselves.
    integer("AppPort", [this](int v) {
        if (!setAppPort(v)) logError("AppPort kept, out of range: " + std::to_string(v));
    });
    text("AppInstanceName", [this](const std::string& v) { setAppInstanceName(v); });
    text("ServerIPAddr", [this](const std::string& v) { setServerIPAddr(v); });
    integer("ServerRNXPortalPort", [this](int v) { setServerRNXPortalPort(v); });
    integer("ServerTimeout", [this](int v) { setServerTimeout(v); });
    integer("AppAliveInt", [this](int v) { setAppAliveInt(v); });
    integer("AutoReRegSec", [this](int v) { setAutoReRegSec(v); });
    boolean("AutoRegHalcyra", [this](bool v) { setAutoRegHalcyra(v); });
    boolean("StartMinimized", [this](bool v) { setStartMinimized(v); });
    integer("MainFormLeft", [this](int v) { mainFormLeft = v; });
    integer("MainFormTop", [this](int v) { mainFormTop = v; });
    integer("MainFormWidth", [this](int v) { mainFormWidth = v; });
    integer("MainFormHeight", [this](int v) { mainFormHeight = v; });
    text("MonServerIPAddr", [this](const std::string& v) { monServerIPAddr = v; });
    integer("MonServerTimeout", [this](int v) { monServerTimeout = v; });
    integer("MonServerPort", [this](int v) { monServerPort = v; });
    boolean("MonRefreshOnStartup", [this](bool v) { monRefreshOnStartup = v; });
    integer("MonMaxSvcLines", [this](int v) { monMaxSvcLines = v; });
}

// ---- monitoring server -------------------------------------------------------------

namespace {

std::string mark(char m, const std::string& text) {
    return std::string(1, m) + text;
}

} // namespace

// Op code "-1" is the ping and carries no parameters. Every other word becomes "<word>.<app name>"
// followed by the app name, instance name, address, port and any extras; "Register" gives
// "Register.<app name>".
XQVRequest XAppObj::serverRequest(const std::string& word, const std::vector<std::string>& extra) const {
    XQVRequest request;
    if (word == "-1") {
        request.opCode = word;
    } else {
        request.opCode = word + "." + getAppName();
        request.params.add(getAppName());
        request.params.add(instanceName);
        request.params.add(appAddress);
        request.params.add(std::to_string(appPort));
        for (const std::string& p : extra)
            request.params.add(p);
    }
    return request;
}

// Builds a socket from serverIPAddr, serverRNXPortalPort and serverTimeout, with serverStop as its
// cancel. An exception from the exchange propagates to the caller without updating stats.
std::unique_ptr<XQVResponse> XAppObj::askServer(const std::string& word,
                                                const std::vector<std::string>& extra) {
    const XQVRequest request = serverRequest(word, extra);
    // The client needs no owner; the application object stays clear of the host above it.
    XQVSocket socket(nullptr, serverIPAddr, serverRNXPortalPort);
    socket.setTimeout(static_cast<uint32_t>(serverTimeout));
    socket.setCancel(serverStop);
    // Only the exchange itself runs in serverWait: it reads nothing of this object.
    std::unique_ptr<XQVResponse> response;
    const auto wait = [&] { response = xqvMakeRequest(socket, request); };
    // When serverWait is set, it wraps the exchange; ServiceHost uses it to make waits for the
    // monitoring server take turns.
    if (serverWait)
        serverWait(wait);
    else
        wait();
    if (stats != nullptr) stats->update(&socket);
    return response;
}

void XAppObj::logServerAddress() {
    logMsg("  IP Address: " + mark(kMarkValue, serverIPAddr));
    logMsg("  Port......: " + mark(kMarkValue, std::to_string(serverRNXPortalPort)));
}

void XAppObj::logServerFailure(const std::string& what, const XQVResponse& response) {
    logMsg(mark(kMarkError, what + " failed: " + std::to_string(response.resultCode)));
    // An answer without lines still says which operation failed, and how.
    const std::string first = response.resultLines.empty() ? "(no result line)" : response.resultLines[0];
    logMsg(mark(kMarkError, " " + first));
}

// A result code of 0 or alsoSuccess counts as success; any other code is logged and gives Refused.
// Any exception gives SocketError with socketWhat in the message. code receives the result
// whenever an answer arrived.
XAppObj::Outcome XAppObj::exchange(const std::string& word, const std::string& what,
                                   const std::string& socketWhat, int& code, int alsoSuccess) {
    try {
        const std::unique_ptr<XQVResponse> r = askServer(word);
        code = r->resultCode;
        if (code == 0 || code == alsoSuccess) return Outcome::Success;
        logServerFailure(what, *r);
        return Outcome::Refused;
    } catch (const std::exception&) {
        logMsg(mark(kMarkError, "*** Socket Error: " + socketWhat));
        return Outcome::SocketError;
    }
}

bool XAppObj::registerWithServer() {
    logMsg("Registering with server:");
    logMsg("  IP Address: " +
           (serverIPAddr.empty() ? mark(kMarkError, "<None>") : mark(kMarkValue, serverIPAddr)));
    logMsg("  Port......: " + mark(kMarkValue, std::to_string(serverRNXPortalPort)));
    // Without a server address no exchange takes place. The flavour chooses between the "NOT
    // performed" line and the "-3 / No IP Address" lines.
    if (serverIPAddr.empty()) {
        if (serviceDescription(flavour).registerNotPerformedLine) {
            logMsg("Register " + mark(kMarkError, "NOT") + mark(kMarkNeutral, " performed"));
        } else {
            logMsg(mark(kMarkError, "Register failed: -3"));
            logMsg(mark(kMarkError, " No IP Address"));
        }
        return false;
    }
    // registered is cleared before the exchange, so any failure leaves it false.
    registered = false;
    int code = 0;
    if (exchange("Register", "Register", "Register", code, 2) != Outcome::Success) return false;
    logMsg(code == 0 ? "Register successful" : "Register successful (already registered)");
    registered = true;
    showRegistered();
    return true;
}

bool XAppObj::sendAlive(bool verbose) {
    if (verbose) {
        logMsg("Sending 'Alive' to server:");
        logServerAddress();
    }
    int code = 0;
    const Outcome o = exchange("Alive", "AppAlive", "AppAlive", code);
    if (o == Outcome::Success) {
        if (verbose) logMsg("Send AppAlive successful");
        return true;
    }
    // Any failure clears registered. The status labels are reset only when the server answered
    // with a refusal, not on a socket error.
    registered = false;
    if (o == Outcome::Refused) showServerStatus();
    return false;
}

bool XAppObj::unregisterFromServer() {
    logMsg("Un-registering from server:");
    logServerAddress();
    int code = 0;
    // The socket error text spells "UnRegister" while the failure line uses "Unregister".
    if (exchange("Unregister", "Unregister", "UnRegister", code) != Outcome::Success) return false;
    logMsg("Unregister successful");
    registered = false;
    showServerStatus();
    return true;
}

bool XAppObj::pingServer() {
    logMsg("Pinging server:");
    logServerAddress();
    int code = 0;
    // Ping sends the bare "-1" op code built by serverRequest.
    if (exchange("-1", "Ping", "Ping", code) != Outcome::Success) return false;
    logMsg("Ping successful");
    return true;
}

void XAppObj::showRegistered() {
    // The text starts from serverReg, or from the label's text when labels exist.
    std::string text = serverReg;
    if (labels != nullptr) {
        labels->setText(HostLabel::ServerIP, serverIPAddr);
        labels->setColour(HostLabel::ServerRegistered, kNavy);
        text = labels->get(HostLabel::ServerRegistered).text;
    }
    // A monitor console keeps whatever the label showed.
    if (autoRegHalcyra)
        text = "Registered";
    else if (!monitorMode)
        text = "(auto-registering off)";
    if (labels != nullptr) labels->setText(HostLabel::ServerRegistered, text);
    serverReg = text;
    // The label texts changed, so the layout is run again to reposition the labels.
    runLayout();
}

void XAppObj::showServerStatus() {
    if (labels != nullptr) {
        if (!serverIPAddr.empty()) {
            labels->setColour(HostLabel::ServerIP, kNavy);
            labels->setText(HostLabel::ServerIP, serverIPAddr);
        } else {
            // A missing address is red only when auto-registering is on, since only then is
            // registration expected.
            labels->setColour(HostLabel::ServerIP, autoRegHalcyra ? kRed : kBlack);
            labels->setText(HostLabel::ServerIP, "<None>");
        }
        // "NOT Registered" in red appears only when auto-registering is on and an address is set;
        // otherwise the label is cleared in navy.
        if (autoRegHalcyra && !serverIPAddr.empty()) {
            labels->setColour(HostLabel::ServerRegistered, kRed);
            labels->setText(HostLabel::ServerRegistered, "NOT Registered");
        } else {
            labels->setColour(HostLabel::ServerRegistered, kNavy);
            labels->setText(HostLabel::ServerRegistered, "");
        }
    }
    runLayout();
}
