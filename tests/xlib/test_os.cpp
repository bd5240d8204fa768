/*
 * Checks two classes. XOSVer builds version fields from a system name, a kernel release and a
 * version text. XFiles maps result codes to messages and opens a file with the xdg-open found on
 * PATH. For the viewer tests, PATH holds only a temporary bin folder with a small shell script as
 * xdg-open, which writes each argument it gets to a file. Since the opener is not waited for, the
 * tests poll for that file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

#include "xlib/Xfiles.h"
#include "xlib/Xosver.h"
#include "xlib/Xutils.h"

namespace fs = std::filesystem;

TEST(OsVersion, FilledFromTheKernelRelease) {
    struct Case {
        const char* release;
        const char* version;
        unsigned major, minor;
        bool six;
        const char* name;
    } cases[] = {
        {"6.1.0-18-amd64", "#1 SMP Debian 6.1.76-1", 6, 1, true,
         "Linux 6.1.0-18-amd64\r\n\r\nBuild 6.1.0 (#1 SMP Debian 6.1.76-1)"},
        {"5.15.133.1-microsoft-standard-WSL2", "", 5, 15, false,
         "Linux 5.15.133.1-microsoft-standard-WSL2\r\n\r\nBuild 5.15.133"},
        {"4.19.0", "#1", 4, 19, false, "Linux 4.19.0\r\n\r\nBuild 4.19.0 (#1)"},
        {"300.999.70000", "", 300, 999, true, "Linux 300.999.70000\r\n\r\nBuild 255.255.65535"},
        {"", "", 0, 0, false, "Linux\r\n\r\nBuild 0.0.0"},
        {"junk", "v", 0, 0, false, "Linux junk\r\n\r\nBuild 0.0.0 (v)"},
    };
    for (const auto& c : cases) {
        // Major and minor come from the first two numbers of the release, with no cap, so 300 and
        // 999 are reported as they are. The Build text caps its three parts at 255, 255 and 65535.
        // A release with no leading number gives 0.0.0, and the version text is added in
        // parentheses only when it is not empty.
        XOSVer v("Linux", c.release, c.version);
        EXPECT_EQ(v.getMajorVersion(), c.major) << c.release;
        EXPECT_EQ(v.getMinorVersion(), c.minor) << c.release;
        // Follows the major number: 6 and 300 give true, 5 and 4 give false.
        EXPECT_EQ(v.isVersion6OrLater(), c.six) << c.release;
        EXPECT_EQ(v.versionName, c.name) << c.release;
        EXPECT_FALSE(v.isWorkstation());
        EXPECT_FALSE(v.isPlatformNT || v.isPlatform9x);
        EXPECT_EQ(v.productTypeText, "");
        EXPECT_EQ(v.osVersionInfoSize, 156u);
    }
    // csdVersion keeps at most 127 characters of a 300-character version text.
    EXPECT_EQ(XOSVer("Linux", "1.2.3", std::string(300, 'v')).csdVersion.size(), 127u);
}

TEST(OsVersion, TheInstanceReportsThisMachine) {
    // The running kernel's release, read directly, to compare with what the shared instance
    // reports.
    std::ifstream in("/proc/sys/kernel/osrelease");
    std::string release;
    std::getline(in, release);
    ASSERT_FALSE(release.empty());
    const XOSVer& v = XOSVer::instance();
    EXPECT_EQ(&v, &XOSVer::instance());
    EXPECT_EQ(v.versionName.rfind("Linux " + release + "\r\n\r\nBuild ", 0), 0u) << v.versionName;
    // Compares major.minor plus a dot with the release up to its second dot: for "6.1.0-18" both
    // sides are "6.1.".
    EXPECT_EQ(std::to_string(v.getMajorVersion()) + "." + std::to_string(v.getMinorVersion()) + ".",
              release.substr(0, release.find('.', release.find('.') + 1) + 1));
}

TEST(OsFiles, ErrorTexts) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, "The system is out of memory or resources"},
        {2, "The specified file was not found"},
        {11, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image"},
        {31, "There is no association for the specified file type"},
        {32, "The specified dynamic-link library was not found"},
        {4, "Unknown LBA code (4)"},
        {-1, "Unknown LBA code (-1)"},
    };
    XFiles f;
    // A new XFiles starts at 33, the value the viewer tests also expect after a success.
    EXPECT_EQ(f.resultCode, 33);
    for (const auto& c : cases) {
        // errorText reads resultCode, so setting the field is enough. Codes without a fixed text
        // give "Unknown LBA code (n)", negative ones included.
        f.resultCode = c.code;
        EXPECT_EQ(f.errorText(), c.text);
    }
}

namespace {

// A stand-in opener on PATH that records the arguments it receives, one per line.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qv_viewer_XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::create_directory(dir_ + "/bin");
        // PATH is narrowed so the script below is the only xdg-open found. TearDown restores the
        // old value, or an empty one if PATH was unset.
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (dir_ + "/bin").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    void installOpener() {
        std::string opener = dir_ + "/bin/xdg-open";
        // The script writes args.tmp and then renames it to args, so waitForArgs, which waits for
        // args to exist, never reads a half-written list.
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << dir_
                              << "/args.tmp\n/bin/mv " << dir_ << "/args.tmp " << dir_ << "/args\n";
        // owner_all sets the execute bit the script needs to be run from PATH.
        fs::permissions(opener, fs::perms::owner_all);
    }
    std::string waitForArgs() {
        // The viewer is not waited for by the code under test; give it a while to run.
        for (int i = 0; i < 500 && !fs::exists(dir_ + "/args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(dir_ + "/args");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string file(const std::string& name) {
        std::string p = dir_ + "/" + name;
        // A few bytes, just so the file exists.
        std::ofstream(p) << "%PDF";
        return p;
    }
    std::string dir_, oldPath_;
};

} // namespace

TEST_F(ViewerTest, StartsTheOpenerWithTheNameAsOneArgument) {
    installOpener();
    // The name holds shell syntax; the opener must get it as one literal argument, so args holds
    // exactly the name and no pwned file appears in either folder.
    std::string name = file("Loan report; $(touch pwned) `id`.pdf");
    XFiles f;
    EXPECT_EQ(f.openWithViewer(name), 0);
    EXPECT_EQ(f.resultCode, 33);
    EXPECT_EQ(f.lastError, "");
    EXPECT_EQ(waitForArgs(), name + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir_ + "/pwned"));
    // The trace records the extension in upper case and the command line with the name quoted.
    EXPECT_EQ(
        f.traceLines.items,
        (std::vector<std::string>{"theFileNameExt=.PDF", "feStr=\"" + name + "\"", "feResultStr.length > 0",
                                  "Execute feResultStr.length > 0", "cmdLine=xdg-open \"" + name + "\""}));
}

TEST_F(ViewerTest, ANameLikeAnOptionStaysAFileName) {
    installOpener();
    std::string cwd = fs::current_path();
    // Working from dir_ lets the relative name resolve; the code prefixes it with ./ so the opener
    // cannot read it as an option.
    fs::current_path(dir_);
    file("-n.bmp");
    XFiles f;
    EXPECT_EQ(f.openWithViewer("-n.bmp"), 0);
    EXPECT_EQ(waitForArgs(), "./-n.bmp\n");
    fs::current_path(cwd);
}

TEST_F(ViewerTest, FailuresReturnOneWithTheirText) {
    struct Case {
        const char* name;
        bool opener;
        bool exists;
        int code;
    } cases[] = {
        {"no opener on this machine", false, true, 31},
        {"missing file", true, false, 2},
    };
    for (const auto& c : cases) {
        // Only the second case installs the opener, and it stays installed, so the order matters:
        // the first case must find no xdg-open at all.
        if (c.opener) installOpener();
        std::string name = c.exists ? file("x.TIF") : dir_ + "/missing.tif";
        XFiles f;
        EXPECT_EQ(f.openWithViewer(name), 1) << c.name;
        EXPECT_EQ(f.resultCode, c.code) << c.name;
        std::string msg = f.errorText();
        // lastError joins the code, errorText's message and the name, and it is also the last
        // trace line.
        EXPECT_EQ(f.lastError,
                  "ShellExecute error: Code=" + std::to_string(c.code) + " Msg: " + msg + " QFn: " + name)
            << c.name;
        EXPECT_EQ(f.traceLines.items.front(), "theFileNameExt=.TIF") << c.name;
        EXPECT_EQ(f.traceLines.items.back(), f.lastError) << c.name;
        // No args file shows the opener never ran.
        EXPECT_FALSE(fs::exists(dir_ + "/args")) << c.name;
    }
    XFiles f;
    // An empty name fails as well.
    EXPECT_EQ(f.openWithViewer(""), 1);
}

TEST_F(ViewerTest, AnOpenerThatCannotStartIsAFailure) {
    std::string opener = dir_ + "/bin/xdg-open";
    // The file is executable but its content cannot be started, so the failure takes the "Execute
    // error: " form rather than the ShellExecute one.
    std::ofstream(opener) << "\x7f"
                             "ELF not really";
    fs::permissions(opener, fs::perms::owner_all);
    XFiles f;
    EXPECT_EQ(f.openWithViewer(file("a.pdf")), 1);
    EXPECT_EQ(f.lastError.rfind("Execute error: ", 0), 0u) << f.lastError;
}
