/*
 * Tests how XAppObj registers, keeps alive, unregisters and pings against a FakeMonitor on the
 * loopback, checking the requests it sends, the history lines it logs, the host labels it sets,
 * the layout callback count and the stats counter. Each test first scripts the monitor's next
 * reply with answer() or silent(), then calls one app operation, then compares logged() with the
 * expected lines. logged() returns only the lines written since its previous call, so each
 * comparison sees just the latest operation. The last test drives MonitorTimers with millisecond
 * ticks against a schedule given in seconds.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "fake_monitor.h"
#include "platform/net/TcpListener.h"
#include "service/HistoryModel.h"
#include "service/LabelModel.h"
#include "service/MonitorTimers.h"
#include "service/Xappobj.h"
#include "service/Xqvstats.h"
#include "service_support.h"

namespace {

using namespace servicetest;

// The expected lines put these one-character marks before error text (M) and before values (V),
// exactly as the app writes them into the history.
const std::string M(1, XAppObj::kMarkError), V(1, XAppObj::kMarkValue);

// A port on the loopback that nobody listens on.
int closedPort() {
    // Listening on port 0 lets the system pick a free port, and closing the listener leaves that
    // port with nobody accepting, so a connection to it is refused.
    platform::TcpListener l;
    std::string why;
    EXPECT_TRUE(l.listen("127.0.0.1", 0, &why)) << why;
    const int port = l.port();
    l.close();
    return port;
}

class RegistrationTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        setUp(app);
    }
    // Kept apart from SetUp so a test can wire a second app, such as a Letters one, to the same
    // history, labels, stats and monitor.
    void setUp(XAppObj& a) {
        a.setHistory(&history);
        a.setLabels(&labels);
        a.setLayout([this] { ++layouts; });
        a.setStats(&stats);
        a.setServerIPAddr("127.0.0.1");
        // Every request goes to the fake monitor's port on the loopback.
        a.setServerRNXPortalPort(monitor.port());
        a.setServerTimeout(100); // the silent monitor costs this much
        a.setAppAddress("10.1.2.3");
        a.setAppPort(5100);
        a.setAppInstanceName("Branch 7");
    }
    // The lines logged since the last call, without their stamps.
    std::vector<std::string> logged() { return linesSince(history, seen); }
    // Every operation that logs a heading starts with these three lines: its title, then the
    // server address and the port, each value behind the V mark.
    std::vector<std::string> heading(const std::string& first) {
        return {first, "  IP Address: " + V + "127.0.0.1",
                "  Port......: " + V + std::to_string(monitor.port())};
    }
    // Takes the first vector by value, so the caller's vector is left unchanged and the joined
    // copy is returned.
    static std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    FakeMonitor monitor;
    HistoryModel history;
    LabelModel labels;
    XQVStats stats;
    // Counts the calls of the layout callback installed in setUp.
    int layouts = 0;
    // The history position from which the next logged() call starts reading.
    size_t seen = 0;
    // The Reports flavour names its opcodes and its first identity parameter "QVReports".
    XAppObj app{ServiceFlavour::Reports, "2.1.0"};
};

// A zero answer is a success: one request with the four identity values (service name, instance
// name, app address, app port), the address label, the navy "(auto-registering off)" label when
// auto-registration is not set, and one layout call and one stats count.
TEST_F(RegistrationTest, RegisterSendsTheIdentityAndShowsTheRegistration) {
    monitor.answer(0);
    EXPECT_TRUE(app.registerWithServer());
    EXPECT_EQ(logged(), plus(heading("Registering with server:"), {"Register successful"}));
    ASSERT_EQ(monitor.requests().size(), 1u);
    const XQVRequest r = monitor.requests()[0];
    EXPECT_EQ(r.opCode, "Register.QVReports");
    EXPECT_EQ(r.params.items, (std::vector<std::string>{"QVReports", "Branch 7", "10.1.2.3", "5100"}));
    EXPECT_TRUE(app.isRegistered());
    EXPECT_EQ(labels.get(HostLabel::ServerIP).text, "127.0.0.1");
    EXPECT_EQ(labels.get(HostLabel::ServerRegistered),
              (LabelState{"(auto-registering off)", XAppObj::kNavy}));
    EXPECT_EQ(app.getServerReg(), "(auto-registering off)");
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(stats.count, 1u);
}

TEST_F(RegistrationTest, RegisterAnswers) {
    struct Case {
        int code;
        std::string line;
        bool result;
        std::vector<std::string> tail;
    };
    // Code 2 counts as success ("already registered"). Any other non-zero code logs the code and
    // then the monitor's line, or "(no result line)" when there is none.
    const Case cases[] = {
        {2, "", true, {"Register successful (already registered)"}},
        {7, "Unknown service", false, {M + "Register failed: 7", M + " Unknown service"}},
        {-5, "", false, {M + "Register failed: -5", M + " (no result line)"}},
    };
    for (const Case& c : cases) {
        // Each case starts registered, so the check on isRegistered shows that a failure clears
        // the flag and a success keeps it.
        app.setRegistered(true);
        monitor.answer(c.code, c.line);
        EXPECT_EQ(app.registerWithServer(), c.result) << c.code;
        EXPECT_EQ(logged(), plus(heading("Registering with server:"), c.tail));
        EXPECT_EQ(app.isRegistered(), c.result) << c.code;
    }
}

// With auto-registration on, the label reads "Registered". In monitor mode with it off,
// registering leaves whatever text the label already had, and getServerReg reports that same text.
TEST_F(RegistrationTest, RegistrationLabelFollowsTheSettings) {
    monitor.answer(0);
    app.setAutoRegHalcyra(true);
    EXPECT_TRUE(app.registerWithServer());
    EXPECT_EQ(labels.get(HostLabel::ServerRegistered).text, "Registered");

    // A monitor console keeps what the label showed.
    app.setAutoRegHalcyra(false);
    app.setMonitorMode(true);
    labels.setText(HostLabel::ServerRegistered, "Console");
    EXPECT_TRUE(app.registerWithServer());
    EXPECT_EQ(labels.get(HostLabel::ServerRegistered).text, "Console");
    EXPECT_EQ(app.getServerReg(), "Console");
}

// An empty address fails before anything is sent. Reports logs code -3 and keeps the registration
// it had, while the Letters flavour logs only a "NOT performed" line after the same heading.
TEST_F(RegistrationTest, NoServerAddressSendsNothing) {
    app.setServerIPAddr("");
    app.setRegistered(true);
    EXPECT_FALSE(app.registerWithServer());
    const std::vector<std::string> head = {"Registering with server:", "  IP Address: " + M + "<None>",
                                           "  Port......: " + V + std::to_string(monitor.port())};
    EXPECT_EQ(logged(), plus(head, {M + "Register failed: -3", M + " No IP Address"}));
    EXPECT_TRUE(app.isRegistered());

    // This app writes into the fixture's history, so logged() picks up its lines right after the
    // Reports ones.
    XAppObj letters(ServiceFlavour::Letters, "1.0");
    setUp(letters);
    letters.setServerIPAddr("");
    EXPECT_FALSE(letters.registerWithServer());
    const std::string N(1, XAppObj::kMarkNeutral);
    EXPECT_EQ(logged(), plus(head, {"Register " + M + "NOT" + N + " performed"}));
    EXPECT_TRUE(monitor.requests().empty());
}

// A monitor that never answers costs the 100 ms timeout and gives code -1 with the client's
// message. A refused connection also gives -1, with a socket message instead.
TEST_F(RegistrationTest, SilenceAndRefusalAreFailuresWithTheClientsLine) {
    monitor.silent();
    EXPECT_FALSE(app.registerWithServer());
    EXPECT_EQ(logged(),
              plus(heading("Registering with server:"),
                   {M + "Register failed: -1", M + " Server did not respond: Zero bytes received"}));

    app.setServerRNXPortalPort(closedPort());
    EXPECT_FALSE(app.pingServer());
    const auto lines = logged();
    // The three heading lines come first, so the code line and the message are at indices 3 and 4.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], M + "Ping failed: -1");
    EXPECT_EQ(lines[4], M + " The socket is not active (check IPAddr/Port)");
}

TEST_F(RegistrationTest, AliveKeepsOrWithdrawsTheRegistration) {
    app.setAutoRegHalcyra(true);
    app.setRegistered(true);
    monitor.answer(0);
    // With false, a successful alive logs nothing. With true it logs the heading and a success
    // line, and a failure logs its two lines either way.
    EXPECT_TRUE(app.sendAlive(false));
    EXPECT_EQ(logged(), std::vector<std::string>{}); // quiet on success
    EXPECT_TRUE(app.sendAlive(true));
    EXPECT_EQ(logged(), plus(heading("Sending 'Alive' to server:"), {"Send AppAlive successful"}));
    EXPECT_EQ(monitor.requests().back().opCode, "Alive.QVReports");
    EXPECT_EQ(monitor.requests().back().params.count(), 4);
    EXPECT_TRUE(app.isRegistered());

    // A failed alive withdraws the registration: the label turns red "NOT Registered", while the
    // address label stays navy.
    monitor.answer(9, "Not registered");
    EXPECT_FALSE(app.sendAlive(false));
    EXPECT_EQ(logged(), (std::vector<std::string>{M + "AppAlive failed: 9", M + " Not registered"}));
    EXPECT_FALSE(app.isRegistered());
    EXPECT_EQ(labels.get(HostLabel::ServerRegistered), (LabelState{"NOT Registered", XAppObj::kRed}));
    EXPECT_EQ(labels.get(HostLabel::ServerIP), (LabelState{"127.0.0.1", XAppObj::kNavy}));
}

// A failed unregister keeps the registration and makes no layout call. A successful one clears it,
// shows the red label and makes exactly one layout call.
TEST_F(RegistrationTest, UnregisterWithdrawsOnlyOnSuccess) {
    app.setAutoRegHalcyra(true);
    app.setRegistered(true);
    monitor.answer(4, "Busy");
    EXPECT_FALSE(app.unregisterFromServer());
    EXPECT_EQ(logged(),
              plus(heading("Un-registering from server:"), {M + "Unregister failed: 4", M + " Busy"}));
    EXPECT_TRUE(app.isRegistered());
    EXPECT_EQ(layouts, 0);

    monitor.answer(0);
    EXPECT_TRUE(app.unregisterFromServer());
    EXPECT_EQ(logged(), plus(heading("Un-registering from server:"), {"Unregister successful"}));
    EXPECT_FALSE(app.isRegistered());
    EXPECT_EQ(monitor.requests().back().opCode, "Unregister.QVReports");
    EXPECT_EQ(labels.get(HostLabel::ServerRegistered), (LabelState{"NOT Registered", XAppObj::kRed}));
    EXPECT_EQ(layouts, 1);
}

// With no address, the address label reads "<None>": red while auto-registration is on, black once
// it is off. The registration label is left empty in navy.
TEST_F(RegistrationTest, ServerStatusWithoutAddressOrAutoRegistration) {
    app.setServerIPAddr("");
    app.setAutoRegHalcyra(true);
    app.showServerStatus();
    EXPECT_EQ(labels.get(HostLabel::ServerIP), (LabelState{"<None>", XAppObj::kRed}));
    EXPECT_EQ(labels.get(HostLabel::ServerRegistered), (LabelState{"", XAppObj::kNavy}));
    app.setAutoRegHalcyra(false);
    app.showServerStatus();
    EXPECT_EQ(labels.get(HostLabel::ServerIP), (LabelState{"<None>", XAppObj::kBlack}));
}

// Both outcomes run for a registered and an unregistered app. Ping sends opcode "-1" with no
// parameters and changes neither the flag, nor the label, nor the layout count.
TEST_F(RegistrationTest, PingNeverTouchesTheRegistration) {
    labels.setText(HostLabel::ServerRegistered, "Registered");
    for (bool registered : {true, false}) {
        app.setRegistered(registered);
        monitor.answer(0);
        EXPECT_TRUE(app.pingServer());
        EXPECT_EQ(logged(), plus(heading("Pinging server:"), {"Ping successful"}));
        monitor.answer(3, "Down");
        EXPECT_FALSE(app.pingServer());
        EXPECT_EQ(logged(), plus(heading("Pinging server:"), {M + "Ping failed: 3", M + " Down"}));
        EXPECT_EQ(app.isRegistered(), registered);
    }
    EXPECT_EQ(monitor.requests().back().opCode, "-1");
    EXPECT_EQ(monitor.requests().back().params.count(), 0);
    EXPECT_EQ(labels.get(HostLabel::ServerRegistered).text, "Registered");
    EXPECT_EQ(layouts, 0);
}

// The Letters flavour puts "QVLetters" both in the opcode and in the first identity parameter.
TEST_F(RegistrationTest, LettersServiceNamesItself) {
    XAppObj letters(ServiceFlavour::Letters, "1.0");
    setUp(letters);
    monitor.answer(0);
    EXPECT_TRUE(letters.registerWithServer());
    EXPECT_EQ(monitor.requests().back().opCode, "Register.QVLetters");
    EXPECT_EQ(monitor.requests().back().params.items[0], "QVLetters");
}

TEST_F(RegistrationTest, TimersRegisterKeepAliveAndRegisterAgain) {
    std::mutex lock;
    monitor.answer(0);
    {
        // A default-constructed schedule is off, so even ticks a long way apart send nothing.
        MonitorTimers off(app, lock, MonitorSchedule{});
        off.tick(0);
        off.tick(1000000);
        EXPECT_TRUE(monitor.requests().empty());
    }
    // Intervals of 30 s for alive and 60 s for registration, counted from the first tick at 1000
    // ms. So alive is due at 31000, but not at 30999.
    MonitorTimers timers(app, lock, MonitorSchedule{true, 30, 60});
    timers.tick(1000); // start: register
    ASSERT_EQ(monitor.requests().size(), 1u);
    EXPECT_EQ(monitor.requests()[0].opCode, "Register.QVReports");
    timers.tick(30999); // nothing due yet
    EXPECT_EQ(monitor.requests().size(), 1u);
    timers.tick(31000); // alive while registered
    ASSERT_EQ(monitor.requests().size(), 2u);
    EXPECT_EQ(monitor.requests()[1].opCode, "Alive.QVReports");

    monitor.answer(9, "Gone");
    // At 61000 alive is due again and fails with 9, which withdraws the registration. The
    // registration interval (1000 + 60000) has also run out, so a Register goes out and fails as
    // well: four requests in all.
    timers.tick(61000); // alive fails, then the registration is due again and fails too
    ASSERT_EQ(monitor.requests().size(), 4u);
    EXPECT_EQ(monitor.requests()[3].opCode, "Register.QVReports");
    EXPECT_FALSE(app.isRegistered());

    monitor.answer(0);
    // While unregistered no alive is sent, and the next registration waits until 61000 + 60000 =
    // 121000.
    timers.tick(91000); // not registered: no alive, and the next registration is not due
    EXPECT_EQ(monitor.requests().size(), 4u);
    timers.tick(121000);
    EXPECT_EQ(monitor.requests().size(), 5u);
    EXPECT_TRUE(app.isRegistered());
}

} // namespace
