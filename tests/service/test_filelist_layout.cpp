/*
 * Covers the file list, its wildcard match, the main window layout and the host that puts them
 * together. FileListTest stamps each file it makes with a modification time a given number of
 * hours after a base two days back, so the expected order follows from those hour offsets alone. A
 * list stays empty after its mask is set and fills only on updateFileList. The layout tests check
 * that layoutMainWindow stretches a designed geometry to the client area and changes nothing when
 * run again on its own result. The host test resizes the window, changes label texts and refreshes
 * the request and response lists from a log folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "service/FileList.h"
#include "service/MainWindowLayout.h"
#include "service/ServiceHost.h"
#include "service_support.h"

namespace {

using namespace servicetest;

class FileListTest : public TempFolderTest {
protected:
    // The file's content is its own name, and its time is base plus `hour` hours, so a smaller
    // hour means an older file.
    void make(const std::string& name, int hour) {
        std::ofstream(path(name)) << name;
        fs::last_write_time(path(name), base + std::chrono::hours(hour));
    }
    // Two days back keeps every base + hour time (hours up to 11) in the past.
    const fs::file_time_type base = fs::file_time_type::clock::now() - std::chrono::hours(48);
};

TEST_F(FileListTest, OldestFirstThenByName) {
    make("Req10.TXT", 10);
    make("Req09.TXT", 9);
    make("req11.txt", 11); // letters match without regard to case
    // ReqB and ReqA share hour 8; the expected list puts ReqA first, so files with the same time
    // are ordered by name.
    make("ReqB.TXT", 8);
    make("ReqA.TXT", 8);
    make("Rsp07.TXT", 7);                    // another pattern
    make(".Req06.TXT", 6);                   // hidden
    fs::create_directory(path("Req05.TXT")); // a folder
    FileList list;
    // The mask joins folder and pattern with a backslash, and the expected list shows the folder
    // is still found.
    list.setFileNameMask(dir_ + "\\Req*.TXT");
    EXPECT_TRUE(list.items().empty()); // setting the mask does not fill the list
    list.updateFileList();
    // Req09 comes before Req10 by time (hours 9 and 10). The folder, the hidden file and Rsp07 are
    // all left out.
    EXPECT_EQ(list.items(),
              (std::vector<std::string>{"ReqA.TXT", "ReqB.TXT", "Req09.TXT", "Req10.TXT", "req11.txt"}));

    // No name matches, the folder does not exist, and the mask ends in a separator, which leaves
    // an empty pattern; in every case the list is empty.
    for (const std::string& mask : {path("Nothing*.TXT"), path("missing/Req*.TXT"), dir_ + "/"}) {
        list.setFileNameMask(mask);
        list.updateFileList();
        EXPECT_TRUE(list.items().empty()) << mask;
    }
}

TEST(FileListMatch, Wildcards) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // "*a*b*c" against "xaxbxcx" fails because the pattern must end where the name ends, and the
    // name ends in x rather than c. An empty pattern matches nothing but an empty name.
    const Case cases[] = {
        {"*", "", true},
        {"*.TXT", "a.txt", true},
        {"Req?.TXT", "Req1.TXT", true},
        {"Req?.TXT", "Req.TXT", false},
        {"Req*", "Rsp1", false},
        {"*a*b*c", "xaxbxcx", false},
        {"*a*b*c", "aabbcc", true},
        {"a**", "a", true},
        {"", "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileList::matches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    // A 100000-letter name against fifty stars and a "b": the name has no b, so there is no match.
    EXPECT_FALSE(FileList::matches(std::string(50, '*') + "b", std::string(100000, 'a')));
}

// A geometry as designed for an 800 by 600 client area. Its list boxes are 100 by 100, a size that
// layout replaces.
MainWindowGeometry designed() {
    MainWindowGeometry g;
    g.clientWidth = 800;
    g.clientHeight = 600;
    g.pageControlMain = {8, 40, 600, 400};
    g.tsHistory = {4, 24, 592, 372};
    g.tsSvcHistory = {4, 24, 592, 372};
    g.listBoxHistory = {6, 6, 100, 100};
    g.listBoxSvcHistory = {5, 8, 100, 100};
    g.labelCurTime = {0, 4, 120, 13};
    g.labelTotalRequestsCap = {0, 20, 80, 13};
    g.labelTotalRequests = {0, 20, 30, 13};
    g.labelServerIPCap = {8, 20, 50, 13};
    g.labelServerIP = {0, 20, 70, 13};
    g.labelServerRegistered = {0, 20, 60, 13};
    return g;
}

TEST(MainWindowLayout, ControlsFollowTheClientArea) {
    const MainWindowGeometry g = layoutMainWindow(designed(), ServiceFlavour::Reports);
    // 800 - 8 - 8 = 784 wide; 600 - 40 - 4 = 556 high, leaving 4 below.
    EXPECT_EQ(g.pageControlMain, (ControlBox{8, 40, 784, 556}));
    EXPECT_EQ(g.tsHistory.width, 776); // the page keeps its inset of 8
    EXPECT_EQ(g.tsHistory.height, 528);
    // The inner lists repeat their left inset on the right and keep 4 below: 776 - 6 - 6 = 764 and
    // 528 - 6 - 4 = 518; for the service history list, 776 - 5 - 5 = 766 and 528 - 8 - 4 = 516.
    EXPECT_EQ(g.listBoxHistory, (ControlBox{6, 6, 764, 518}));
    EXPECT_EQ(g.listBoxSvcHistory, (ControlBox{5, 8, 766, 516}));
    // Right-hand labels end 6 short of the client's right edge, and the caption sits 4 before its
    // value.
    EXPECT_EQ(g.labelCurTime.left + g.labelCurTime.width, 800 - 6);
    EXPECT_EQ(g.labelTotalRequests.left + g.labelTotalRequests.width, 800 - 6);
    EXPECT_EQ(g.labelTotalRequestsCap.left + g.labelTotalRequestsCap.width + 4, g.labelTotalRequests.left);
    // Each label follows the one before it: caption left 8 + width 50 + gap 3 = 61, then 61 + 70 +
    // 12. The gap is 10 for the letters flavour.
    EXPECT_EQ(g.labelServerIP.left, 8 + 50 + 3);
    EXPECT_EQ(g.labelServerRegistered.left, 61 + 70 + 12);
    EXPECT_EQ(layoutMainWindow(designed(), ServiceFlavour::Letters).labelServerRegistered.left, 61 + 70 + 10);
    EXPECT_EQ(layoutMainWindow(g, ServiceFlavour::Reports), g); // settled
}

TEST_F(FileListTest, HostPlacesTheLabelsAfterTheirTextsChange) {
    ServiceHostOptions o;
    o.storeFile = path("QVReports.XEC");
    ServiceHost host(o);
    host.setGeometry(designed());
    host.setClientSize(1000, 700);
    EXPECT_EQ(host.geometry().pageControlMain.width, 984);
    host.app().setServerIPAddr("10.0.0.9");
    host.app().showRegistered();
    // With the caption empty its width is 0, so the IP label sits at 8 + 0 + 3.
    const int ipLeft = 8 + 0 + 3; // the caption has no text here
    EXPECT_EQ(host.labels().get(HostLabel::ServerIP).left, ipLeft);
    EXPECT_EQ(host.labels().get(HostLabel::ServerRegistered).left,
              ipLeft + 8 * ServiceHost::kLabelCharWidth + 12);
    EXPECT_EQ(host.labels().get(HostLabel::ServerRegistered).top, 20);

    fs::create_directory(path("logs"));
    host.app().setLogFileDir(path("logs"));
    std::ofstream(path("logs/Req20260309140507.TXT")) << "r";
    std::ofstream(path("logs/Rsp20260309140507.TXT")) << "r";
    // One folder holds both files; the Req and Rsp patterns put each one into its own list.
    host.refreshRequestFileLists();
    EXPECT_EQ(host.lastRequests().items(), std::vector<std::string>{"Req20260309140507.TXT"});
    EXPECT_EQ(host.lastResponses().items(), std::vector<std::string>{"Rsp20260309140507.TXT"});
}

} // namespace
