// The letters library shell: settings at load, the plain exports, the dumps.
#include <gtest/gtest.h>
#include <jni.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "letters/shell/Htfile.h"
#include "letters/shell/QVLetters.h"
#include "letters/shell/Qvletterslib.h"
#include "platform/vcl/LogSink.h"
#include "tests/xlib/minilog_check.h"

namespace fs = std::filesystem;
using namespace qv::letters;

namespace {

// Reads the whole file as raw bytes, so the CRLF line ends the library writes survive the
// comparisons. A missing file gives an empty string rather than failing.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Creates any parent folders first, so "dll/QVLetters.INI" can be written into a fresh test
// folder. Binary mode keeps the "\n" in the settings text from being translated.
void writeFile(const fs::path& p, const std::string& text) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Runs each test in a fresh folder and loads the library again there, as a host
// starting in that folder would.
class LettersShell : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so concurrent test processes and the
    // tests of one run never share a folder. Anything left by an earlier run under that name is
    // removed before the test changes into it.
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("qvl_shell_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    // The old working folder is restored before the test folder is deleted. The reload then drops
    // any library state the test changed, such as the flags set directly on lettersLib().
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
        reload();
    }
    // Detaching and attaching again makes the library read its settings anew from the current
    // folder. That is how each test makes a settings file it has just written take effect.
    static void reload() {
        detachLetters();
        attachLetters();
    }
    // old_ is the folder to return to in TearDown; dir_ is this test's own empty folder.
    fs::path old_, dir_;
};

// The test folder is still empty here, so every value checked below is the library's default.
TEST_F(LettersShell, SettingsDefaultsWhenNoFile) {
    reload();
    LettersLib& lib = lettersLib();
    EXPECT_FALSE(lib.testing);
    EXPECT_TRUE(lib.outputPDFs);
    EXPECT_EQ(lib.bufferSize, 16000000u);
    EXPECT_FALSE(lib.makeIndivPDFs);
    EXPECT_FALSE(lib.saveSDOToFile);
    EXPECT_STREQ(_getTestingStr(), "Testing is false");
    // The log is named only after the settings: the missing file leaves no log behind.
    EXPECT_FALSE(fs::exists("dll/QVLettersDLL.LOG"));
}

// Values below 100000 (including negative ones) are raised to 100000, and values above 99999999
// are cut to it; both print a line on standard output. Hexadecimal text is accepted, as 0x30D40
// giving 200000 shows, while text that is no number leaves the 16000000 default.
TEST_F(LettersShell, BufferSizeIsRaisedOrCut) {
    struct Case {
        const char* value;
        size_t expected;
        const char* line; // what standard output says about it, if anything
    } cases[] = {{"50000", 100000, "BufferSize 50000 raised to 100000\n"},
                 {"-5", 100000, "BufferSize -5 raised to 100000\n"},
                 {"250000", 250000, nullptr},
                 {"0x30D40", 200000, nullptr},
                 {"true", 16000000, nullptr},
                 {"150000000", 99999999, "BufferSize 150000000 cut to 99999999\n"}};
    for (const Case& c : cases) {
        // The settings file is rewritten and the library reloaded for each case, so no value
        // carries over from the previous one.
        writeFile("dll/QVLetters.INI", std::string("[QVLetters]\nBufferSize=") + c.value + "\n");
        ::testing::internal::CaptureStdout();
        reload();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(lettersLib().bufferSize, c.expected) << c.value;
        ASSERT_TRUE(lettersLib().buffer) << c.value;
        // Out-of-range values must print their own line. For values kept as given, no line may
        // begin with "BufferSize ".
        if (c.line)
            EXPECT_NE(out.find(c.line), std::string::npos) << out;
        else
            EXPECT_EQ(out.find("\nBufferSize "), std::string::npos) << out;
    }
}

// The mini log's size limit comes from the settings; past it the log starts afresh and the
// full file stays beside it as "QVLettersDLL.LOG.1".
TEST_F(LettersShell, MiniLogStartsAfreshPastTheSetSize) {
    // A value below the minimum ("5") is raised to kMinMaxSize. With no value set, kDefaultMaxSize
    // applies.
    struct Case {
        const char* value; // MiniLogMaxSize, nullptr: not set
        uint64_t limit;
    } cases[] = {{nullptr, XMiniLog::kDefaultMaxSize}, {"5", XMiniLog::kMinMaxSize}, {"12000", 12000}};
    // The last case leaves the 12000-byte limit in force for the logging that follows the loop.
    for (const Case& c : cases) {
        writeFile("dll/QVLetters.INI", std::string("[QVLetters]\n") + (c.value ? "MiniLogMaxSize=" : "") +
                                           (c.value ? c.value : "") + "\n");
        reload();
        EXPECT_EQ(lettersLib().miniLog.getMaxSize(), c.limit);
    }
    // Each of the 150 reports carries a 100-character exception text, so together they exceed
    // 12000 bytes and force at least one rollover to the ".1" file.
    for (int i = 0; i < 150; ++i)
        logException("line " + std::to_string(i), std::string(100, 'e'), "", "", false);
    const std::string current = readFile("dll/QVLettersDLL.LOG"), older = readFile("dll/QVLettersDLL.LOG.1");
    EXPECT_LE(current.size(), 12000u);
    EXPECT_LE(older.size(), 12000u);
    // The rolled file must have been nearly full, within about one entry of the limit, when the
    // log started afresh.
    EXPECT_GT(older.size(), 12000u - 200);
    // The newest report may sit in either file, depending on where the last rollover fell, so both
    // files are searched together.
    EXPECT_NE((older + current).find(" QVLt: line 149\r\n"), std::string::npos);
    // The current log ends with the last report's exception line: 7 bytes of " Excp: ", the 100
    // 'e's and "\r\n", 109 in all.
    EXPECT_EQ(current.substr(current.size() - 109), " Excp: " + std::string(100, 'e') + "\r\n");
}

// The file in the working folder uses a lower-case section and key, and both are still read. Once
// a file exists in dll/, it is used alone: testing falls back to false there, because that file
// does not set it.
TEST_F(LettersShell, SettingsFileLookupPrefersDllFolder) {
    writeFile("QVLetters.INI", "[qvletters]\ntesting=1\nOutputPDFs=0\n");
    reload();
    EXPECT_TRUE(lettersLib().testing);
    EXPECT_FALSE(lettersLib().outputPDFs);
    EXPECT_STREQ(_getTestingStr(), "Testing is true");

    writeFile("dll/QVLetters.INI", "[QVLetters]\nMakeIndivPDFs=1\nSaveSDOToFile=1\n");
    reload();
    EXPECT_FALSE(lettersLib().testing);
    EXPECT_TRUE(lettersLib().makeIndivPDFs);
    EXPECT_TRUE(lettersLib().saveSDOToFile);
}

// Only pointer identity is checked. Passing nullptr afterwards unregisters the int before anything
// could call through it as a log list.
TEST_F(LettersShell, SmallExports) {
    EXPECT_STREQ(_getHelloStr(), "Hello from getHelloStr() in QVLetters.DLL");
    int marker = 0;
    EXPECT_EQ(_setQVLLogList(&marker), &marker);
    EXPECT_EQ(_setQVLLogList(nullptr), nullptr);
}

// save writes the entries sorted by key whatever the insertion order ("b" is set first). compact
// drops the blanks around "=", valueFirst swaps the two sides, and each line ends in CRLF.
TEST_F(LettersShell, HTFileLinesInKeyOrder) {
    struct Case {
        bool compact, valueFirst;
        const char* expected;
    } cases[] = {{true, false, "a=1\r\nb=2\r\n"},
                 {false, false, "a = 1\r\nb = 2\r\n"},
                 {true, true, "1=a\r\n2=b\r\n"},
                 {false, true, "1 = a\r\n2 = b\r\n"}};
    for (const Case& c : cases) {
        // The longer old content must be truncated, not merely overwritten at the start.
        writeFile("dump.txt", "old content that must go away entirely");
        HTFile f;
        f.entries().set("b", "2");
        f.entries().set("a", "1");
        ASSERT_TRUE(f.save("dump.txt", c.compact, c.valueFirst));
        EXPECT_EQ(readFile("dump.txt"), c.expected);
    }
    // An empty table still produces a file, of zero bytes and readable and writable by the owner
    // only. A path whose folder does not exist makes save return false.
    HTFile empty;
    ASSERT_TRUE(empty.save("empty.txt", true, false));
    EXPECT_EQ(fs::file_size("empty.txt"), 0u);
    struct stat st {};
    ASSERT_EQ(::stat("empty.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(empty.save("no/such/folder/x.txt", true, false));
}

// 3000 keys, zero-padded so that text order equals numeric order, with values of varying length
// and one of 200000 bytes. All of them must come out whole and in key order.
TEST_F(LettersShell, HTFileFlushKeepsEverythingInOrder) {
    HTFile f;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "k%05d", i);
        std::string value(i == 1500 ? 200000 : 37 + i % 50, char('a' + i % 26));
        f.entries().set(key, value);
    }
    // The expected text is built from the table's own iteration order, the order save must
    // reproduce.
    for (const auto& [k, v] : f.entries().entries)
        expected += k + "=" + v + "\r\n";
    ASSERT_TRUE(f.save("big.txt", true, false));
    EXPECT_EQ(readFile("big.txt"), expected);
}

// nullptr is refused with 1. The packed pairs b=2 and a=1 are written to dll/QVLetSDOData.QVD in
// key order, and success returns 0.
TEST_F(LettersShell, SaveSDO) {
    reload();
    EXPECT_EQ(saveSDO(nullptr), 1);
    ASSERT_EQ(saveSDO("\x1C"
                      "b\x18"
                      "2\x05 a\x18"
                      "1\x1D"),
              0);
    EXPECT_EQ(readFile("dll/QVLetSDOData.QVD"), "a=1\r\nb=2\r\n");
    // With the dll folder gone, the next call returns 1.
    fs::remove_all("dll");
    EXPECT_EQ(saveSDO("{a\x18"
                      "1}"),
              1);
}

// Each flag is set directly on the loaded library, to isolate when a report dumps the recorded
// letter.
TEST_F(LettersShell, FailureDumpsLetterDataOnlyWhenAsked) {
    reload();
    LettersLib& lib = lettersLib();
    lib.recordedLetterData = "\x1E\x1C"
                             "name\x18"
                             "Ann\x1D\x1F";
    lib.hasRecordedLetterData = true;
    // Armed but with saveSDOToFile off, the report writes no dump.
    lib.sdoSaveArmed = true;
    logException("boom", "", "", "", false);
    EXPECT_FALSE(fs::exists("dll/QVLetSDOData.QVD"));

    // Both flags must be on. The dump then holds the recorded pair as name=Ann.
    lib.saveSDOToFile = true;
    lib.sdoSaveArmed = true;
    logException("boom", "", "", "", false);
    EXPECT_EQ(readFile("dll/QVLetSDOData.QVD"), "name=Ann\r\n");
    // Only the first report after arming dumps.
    fs::remove("dll/QVLetSDOData.QVD");
    // The first report disarmed the dump, so this one writes nothing.
    logException("again", "", "", "", false);
    EXPECT_FALSE(fs::exists("dll/QVLetSDOData.QVD"));
    // Clearing the recorded letter keeps it out of the TearDown reload's path; the log check then
    // confirms the report itself was written.
    lib.hasRecordedLetterData = false;
    lib.recordedLetterData.clear();
    EXPECT_NE(readFile("dll/QVLettersDLL.LOG").find("QVLt: boom"), std::string::npos);
}

} // namespace

extern "C" jbyteArray Java_com_ovrin_quorvane_services_QVLettersNative_dllPrintLetters(JNIEnv*, jobject,
                                                                                       jstring, jstring,
                                                                                       jstring, jstring);

namespace {

// A JNI environment with just the calls the entry makes, whose failures a test can choose.
struct FakeJni {
    // Each jstring passed to the entry is really the address of one of these four strings, which
    // getChars casts back.
    static inline std::string texts[4];
    // The index of the text whose GetStringUTFChars returns nullptr, or -1 when none fails.
    static inline int failingText = -1;
    static inline bool failArray = false;
    // The single byte array that every NewByteArray hands out; each call replaces its contents.
    static inline std::vector<char> array;

    // Returns the string's own bytes, so what the entry reads is exactly the test's text, NUL
    // bytes included.
    static const char* getChars(JNIEnv*, jstring s, jboolean*) {
        auto* text = reinterpret_cast<std::string*>(s);
        return failingText >= 0 && text == &texts[failingText] ? nullptr : text->c_str();
    }
    static void releaseChars(JNIEnv*, jstring, const char*) {}
    // Fills the new array with 0xEE, so any byte the entry fails to set stays visible. When
    // failArray is set it returns nullptr to imitate a failed allocation.
    static jbyteArray newArray(JNIEnv*, jsize n) {
        if (failArray) return nullptr;
        array.assign(size_t(n), '\xEE');
        return reinterpret_cast<jbyteArray>(&array);
    }
    static void setRegion(JNIEnv*, jbyteArray, jsize start, jsize n, const jbyte* bytes) {
        std::memcpy(array.data() + start, bytes, size_t(n));
    }
    static void clear(JNIEnv*) {}

    // The function table is built once and kept static. Every JNI call other than these five is
    // left null, so the entry must need only these.
    static jbyteArray call() {
        static JNINativeInterface_ fns = [] {
            JNINativeInterface_ f{};
            f.GetStringUTFChars = getChars;
            f.ReleaseStringUTFChars = releaseChars;
            f.NewByteArray = newArray;
            f.SetByteArrayRegion = setRegion;
            f.ExceptionClear = clear;
            return f;
        }();
        JNIEnv env{};
        env.functions = &fns;
        // The four texts go in order: title, file name, letter data, template folder.
        auto js = [](int i) { return reinterpret_cast<jstring>(&texts[i]); };
        return Java_com_ovrin_quorvane_services_QVLettersNative_dllPrintLetters(&env, nullptr, js(0), js(1),
                                                                                js(2), js(3));
    }
};

// saveSDOToFile is on, so each failure report may dump the letter data it has already read.
TEST_F(LettersShell, JniEntryFailuresEndWithNullAndAReport) {
    reload();
    LettersLib& lib = lettersLib();
    lib.saveSDOToFile = true;
    // Modified UTF-8 from the JVM: the dump of the request keeps those bytes, the letter becomes
    // Windows-1252.
    FakeJni::texts[0] = "Caf\xC3\xA9";
    // The folder "none" does not exist, so even the call that gets through prints no letter.
    FakeJni::texts[1] = "Out.PDF";
    FakeJni::texts[2] = "\x1E\x1C"
                        "QVLTemplateName\x18"
                        "None\x05 name\x18"
                        "Zo\xC3\xA9\x1D\x1F";
    FakeJni::texts[3] = (dir_ / "none").string();
    struct Case {
        int failingText;
        bool failArray;
        const char* report; // the failure's first line in the mini log
    } cases[] = {{3, false, "QVLt: get params theTemplateFolderCP"},
                 {2, false, "QVLt: get params theLetterDataCP"},
                 {-1, true, "QVLt: * dllPrintLetters: jRetVal"}};
    // Each case starts with an empty dll folder, so the log and the dump belong to that case
    // alone.
    for (const Case& c : cases) {
        fs::remove_all("dll");
        fs::create_directories("dll");
        FakeJni::failingText = c.failingText;
        FakeJni::failArray = c.failArray;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(FakeJni::call(), nullptr) << c.report;
        ::testing::internal::GetCapturedStdout();
        EXPECT_NE(readFile("dll/QVLettersDLL.LOG").find(c.report), std::string::npos) << c.report;
        // The first report of the call dumps the first letter once it has been read.
        const bool letterRead = c.failingText != 2;
        // A failed template-folder text still dumps, which shows the letter data is read before
        // the folder. A failed letter-data text leaves nothing to dump.
        EXPECT_EQ(fs::exists("dll/QVLetSDOData.QVD"), letterRead) << c.report;
        if (letterRead) {
            EXPECT_EQ(readFile("dll/QVLetSDOData.QVD"), "QVLTemplateName=None\r\nname=Zo\xE9\r\n");
        }
    }
    // The request dump of a call that printed: the bytes as the JVM gave them, readable by the owner only.
    FakeJni::failingText = -1;
    FakeJni::failArray = false;
    ::testing::internal::CaptureStdout();
    // With no failure the entry returns an array. It holds the single digit '0', since no template
    // was found in "none".
    jbyteArray r = FakeJni::call();
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(FakeJni::array, std::vector<char>{'0'});
    // The request dump keeps texts[0] in the JVM's original bytes. It holds the title, the file
    // name, an empty line, the data and the folder, each ending in CRLF.
    EXPECT_EQ(readFile("dll/QVLetRequest.QLR"), FakeJni::texts[0] + "\r\nOut.PDF\r\n\r\n" +
                                                    FakeJni::texts[2] + "\r\n" + FakeJni::texts[3] + "\r\n");
    struct stat st {};
    ASSERT_EQ(::stat("dll/QVLetRequest.QLR", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    lib.saveSDOToFile = false;
}

// Both entries print through one function; what each says, and where, stays its own.
TEST_F(LettersShell, EachEntryLogsItsOwnWay) {
    writeFile("Hello.QLT", "PAPERSIZE=LETTER\nTEXT=Dear [FirstName],\n");
    reload();
    // The host's log list collects every line it is handed, so the test can see which lines reach
    // a native host.
    std::vector<std::string> lines;
    QVLLogList list{
        [](void* ctx, const char* line) { static_cast<std::vector<std::string>*>(ctx)->push_back(line); },
        &lines};
    std::string data = "\x1E\x1C"
                       "QVLTemplateName\x18"
                       "Hello\x05 FirstName\x18"
                       "Anna\x1D\x1F";
    // Tells whether one exact line reached the host's list.
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // For each entry: the standard-output lines expected in order, lines that must be absent, and
    // whether the engine's own lines reach the host list.
    struct Case {
        bool jni;
        std::vector<std::string> out; // lines on standard output, in this order
        std::vector<std::string> notOut;
        bool engineLinesToHost;
    } cases[] = {
        {true,
         {"Start QVLettersNative_dllPrintLetters", "theLetterTitleCP...=Title", "theLetterFileNameCP=Out.PDF",
          "bufferSize.........=16000000", "dllLetterSize=", "End QVLettersNative_dllPrintLetters"},
         {"hello from cppPrintLetters"},
         false},
        {false, {}, {"Start ", "dllLetterSize=", "cppPrintLetters"}, true}};
    for (const Case& c : cases) {
        lines.clear();
        // Registered before each call and removed after it, so one case's lines never mix with the
        // next.
        _setQVLLogList(&list);
        ::testing::internal::CaptureStdout();
        size_t size = 0;
        if (c.jni) {
            FakeJni::texts[0] = "Title";
            FakeJni::texts[1] = "Out.PDF";
            FakeJni::texts[2] = data;
            FakeJni::texts[3] = dir_.string();
            ASSERT_NE(FakeJni::call(), nullptr);
            size = FakeJni::array.size();
        } else {
            // The C entry returns the buffer itself. A first byte of '1' means the Hello template
            // printed.
            const char* buf = _cppPrintLetters(const_cast<char*>("Title"), const_cast<char*>("Out.PDF"),
                                               data.data(), const_cast<char*>(dir_.c_str()));
            EXPECT_EQ(buf[0], '1');
        }
        const std::string out = ::testing::internal::GetCapturedStdout();
        _setQVLLogList(nullptr);
        // Each search begins where the previous line was found, so the lines must appear in the
        // listed order, not merely somewhere.
        size_t at = 0;
        for (const std::string& line : c.out) {
            at = out.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n" << out;
        }
        for (const std::string& line : c.notOut)
            EXPECT_EQ(out.find(line), std::string::npos) << line;
        if (c.jni) {
            EXPECT_GT(size, 100u);
            // The size the JNI entry prints must equal the length of the array it returned.
            EXPECT_NE(out.find("dllLetterSize=" + std::to_string(size) + "\n"), std::string::npos);
            EXPECT_TRUE(has("Start QVLettersNative_dllPrintLetters"));
        } else {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front(), "* hello from cppPrintLetters");
        }
        // Only the C entry passes the engine's lines, such as "*** Making buffer PDFs", on to the
        // host.
        EXPECT_EQ(has("*** Making buffer PDFs"), c.engineLinesToHost);
    }
}

// The folder holds no NoSuchTemplate.QLT. The buffer is then just "0" and a NUL, and the host list
// gets the engine's count line with readQLTFileLines=false.
TEST_F(LettersShell, CppPrintWithMissingTemplatesGivesDigitZero) {
    reload();
    std::vector<std::string> lines;
    QVLLogList list{
        [](void* ctx, const char* line) { static_cast<std::vector<std::string>*>(ctx)->push_back(line); },
        &lines};
    _setQVLLogList(&list);
    std::string data = "\x1E\x1C"
                       "QVLTemplateName\x18"
                       "NoSuchTemplate\x1D\x1F";
    char* buf = _cppPrintLetters(const_cast<char*>("Title"), const_cast<char*>("Out.PDF"), data.data(),
                                 const_cast<char*>(dir_.c_str()));
    _setQVLLogList(nullptr);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf[0], '0');
    EXPECT_EQ(buf[1], '\0');
    // The count line is matched only by its start, since its tail may carry more values.
    bool sawCount = false;
    for (const std::string& l : lines)
        sawCount |= l.rfind("PrintQVL: Count readQLTFileLines=false i=0", 0) == 0;
    EXPECT_TRUE(sawCount);
}

// The buffer is set to 100000 bytes, so the length of the zero check below is known.
TEST_F(LettersShell, EachCallLeavesItsRecordsThenZeros) {
    writeFile("dll/QVLetters.INI", "[QVLetters]\nBufferSize=100000\n");
    writeFile("Hello.QLT", "PAPERSIZE=LETTER\nTEXT=Dear [FirstName],\n");
    ::testing::internal::CaptureStdout();
    reload();
    auto print = [&](const char* templateName) {
        std::string data = std::string("\x1E\x1C") + "QVLTemplateName\x18" + templateName +
                           "\x05 FirstName\x18" + "Anna\x1D\x1F";
        return _cppPrintLetters(const_cast<char*>("Title"), const_cast<char*>("Out.PDF"), data.data(),
                                const_cast<char*>(dir_.c_str()));
    };
    const char* buf = print("Hello");
    ASSERT_EQ(buf[0], '1');
    // After the digit the buffer holds a record that includes the file name "Out.PDF".
    EXPECT_EQ(std::string(buf + 1, 9), "07Out.PDF");
    // A call with less to say: its digit, then zero bytes to the buffer's end.
    buf = print("NoSuchTemplate");
    ::testing::internal::GetCapturedStdout();
    // The failed second call writes '0' and zeros out the rest of the buffer, so nothing of the
    // first letter's record is left.
    EXPECT_EQ(buf[0], '0');
    EXPECT_TRUE(std::all_of(buf + 1, buf + 100001, [](char c) { return c == 0; }));
}

// One letter of the template `name` for Anna, with further fields when given.
std::string letterFor(const std::string& name, const std::string& more = "") {
    // Any text in more goes inside the same record after Anna, so it must begin with the separator
    // the callers put before each further pair.
    return "\x1E\x1C"
           "QVLTemplateName\x18" +
           name + "\x05 FirstName\x18" + "Anna" + more + "\x1D\x1F";
}

using qvtest::kJavaNul;

// A caller's texts with control bytes, through both entries with Testing off and on (and
// through JNI a NUL): every entry of the mini log stays one line with its stamp, every
// trace line on standard output stays one line, and every line a native host's log list
// gets holds no control byte. First in the template name (from the letter data), then in
// the title, the file name and the template folder. A 100 kB name with a line end in it
// goes too.
TEST_F(LettersShell, HostileTextsLeaveEveryEntryOnItsLine) {
    // The template sits in a subfolder, so a control byte can be placed in the folder path as well
    // as in the name.
    writeFile("tpl/Hello.QLT", "PAPERSIZE=LETTER\nTEXT=Dear [FirstName],\n");
    const std::string folder = (dir_ / "tpl").string();
    std::vector<std::string> hostLines;
    QVLLogList list{
        [](void* ctx, const char* line) { static_cast<std::vector<std::string>*>(ctx)->push_back(line); },
        &hostLines};
    _setQVLLogList(&list);
    // Unregisters the host list when the test ends, even after an ASSERT has returned early.
    struct Unregister {
        ~Unregister() { _setQVLLogList(nullptr); }
    } unregister;
    // The settings are rewritten and reloaded for Testing off and on, and standard output is
    // captured around the reload so its settings lines do not count as trace.
    for (const bool testing : {false, true}) {
        writeFile("dll/QVLetters.INI", std::string("[QVLetters]\nTesting=") + (testing ? "1" : "0") + "\n");
        ::testing::internal::CaptureStdout();
        reload();
        ::testing::internal::GetCapturedStdout();
        for (const bool jni : {false, true}) {
            // The set differs by entry (only JNI gets the Java NUL), and the 100 kB text with a
            // line end is added to both.
            std::vector<std::string> texts = qvtest::hostileTexts(jni);
            texts.push_back(std::string(50000, 'x') + "\n" + std::string(50000, 'y'));
            for (const std::string& h : texts) {
                for (const bool inName : {true, false}) {
                    SCOPED_TRACE(std::string(jni ? "JNI" : "C") + (testing ? ", Testing" : "") + ", " +
                                 (inName ? "template name " : "title, file, folder ") +
                                 platform::escapeControlChars(h.substr(0, 20)));
                    // inName places the text inside the template name, between "A" and "B".
                    // Otherwise it goes into the title, the file name and the template folder
                    // together, while the name stays Hello.
                    std::string title = "T", file = "Out.PDF",
                                data = letterFor(inName ? "A" + h + "B" : "Hello"), tpl = folder;
                    if (!inName) {
                        title += h + "x";
                        file = "Out" + h + ".PDF";
                        tpl += h + "x";
                    }
                    // The log and the host lines are reset before each call, so every check below
                    // sees only this call's output.
                    fs::remove("dll/QVLettersDLL.LOG");
                    hostLines.clear();
                    ::testing::internal::CaptureStdout();
                    if (jni) {
                        FakeJni::texts[0] = title;
                        FakeJni::texts[1] = file;
                        FakeJni::texts[2] = data;
                        FakeJni::texts[3] = tpl;
                        FakeJni::call();
                    } else {
                        _cppPrintLetters(title.data(), file.data(), data.data(), tpl.data());
                    }
                    const std::string out = ::testing::internal::GetCapturedStdout();
                    const std::string log = readFile("dll/QVLettersDLL.LOG");
                    EXPECT_EQ(qvtest::miniLogFault(log), "") << log;
                    EXPECT_EQ(qvtest::traceFault(out), "") << out;
                    for (size_t i = 0; i < hostLines.size(); ++i)
                        EXPECT_EQ(qvtest::controlByteFault(hostLines[i], i + 1), "");
                    // A Java text holding a NUL refuses the call before any template is looked
                    // for, so no missing-template report is checked for it.
                    if (h == kJavaNul) continue;
                    ASSERT_FALSE(hostLines.empty());
                    // The entry names the template looked for, as it was asked for.
                    const std::string missing = "Except..: '" + folder +
                                                (inName ? "/A" + platform::escapeControlChars(h) + "B.QLT'"
                                                        : platform::escapeControlChars(h) + "x/Hello.QLT'");
                    // Every hostile path is missing from disk, so the log must name it, with the
                    // control bytes escaped and on one line.
                    EXPECT_NE(log.find(" " + missing + "\r\n"), std::string::npos) << log;
                    // The C entry hands the host the engine's lines too, each as its mini log entry.
                    if (!jni) {
                        EXPECT_NE(std::find(hostLines.begin(), hostLines.end(), missing), hostLines.end());
                    }
                }
            }
        }
    }
}

// A Java text with a NUL refuses the call, whichever of the four it is: nothing is printed
// (an empty array), no request dump and no letter's own PDF are written, and the report shows
// the text escaped. Used cut at the NUL, the folder "tpl<NUL>x" was "tpl", the file name
// "Out.PDF<NUL>x" "Out.PDF", and the letter's own PDF ".../Own.pdf<NUL>x" ".../Own.pdf".
TEST_F(LettersShell, JniTextWithNulRefusesTheCall) {
    // SaveSDOToFile and MakeIndivPDFs are both on, so a call that got through would leave a
    // request dump and the letter's own PDF.
    writeFile("tpl/Hello.QLT", "PAPERSIZE=LETTER\nTEXT=Dear [FirstName],\n");
    writeFile("dll/QVLetters.INI", "[QVLetters]\nSaveSDOToFile=1\nMakeIndivPDFs=1\n");
    reload();
    const std::string folder = (dir_ / "tpl").string();
    const std::string own = (dir_ / "Own.pdf").string();
    // The VEXIL_FILE field names the letter's own PDF, written only if the call goes through.
    const std::string data = letterFor("Hello", "\x05 VEXIL_FILE\x18" + own);
    // Only the text at index text carries the NUL. report lists lines that the mini log must hold,
    // each ending in CRLF.
    struct Case {
        int text; // the one holding the NUL
        std::string value;
        std::vector<std::string> report;
    } cases[] = {
        {0,
         "Ti" + kJavaNul + "tle",
         {"QVLt: get params theLetterTitleCP refused: it holds a NUL byte", "Excp: 6 bytes: \"Ti\\x00tle\"",
          "Meth: QVLettersNative_dllPrintLetters", "Call: theLetterTitleCP"}},
        {1,
         "Out.PDF" + kJavaNul + "x",
         {"QVLt: get params theLetterFileNameCP refused: it holds a NUL byte",
          "Excp: 9 bytes: \"Out.PDF\\x00x\""}},
        {2,
         letterFor("Hello", "\x05 VEXIL_FILE\x18" + own + kJavaNul + "x"),
         {"QVLt: get params theLetterDataCP refused: it holds a NUL byte",
          "Excp: (" + std::to_string(data.size() + 2) + " bytes)", "Call: theLetterDataCP"}},
        {3,
         folder + kJavaNul + "x",
         {"QVLt: get params theTemplateFolderCP refused: it holds a NUL byte", "Call: theTemplateFolderCP"}},
    };
    // Only the letter data is reported by its length alone. It counts two bytes more than data,
    // since the NUL and "x" are added to its VEXIL_FILE value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report.front());
        FakeJni::texts[0] = "Title";
        FakeJni::texts[1] = "Out.PDF";
        FakeJni::texts[2] = data;
        FakeJni::texts[3] = folder;
        // All four texts are reset each round, and then just one is replaced, so each case refuses
        // for a single reason.
        FakeJni::texts[c.text] = c.value;
        // The log, the request dump and the own PDF are removed first, so the checks show what
        // this call alone left.
        for (const std::string& file :
             {std::string("dll/QVLettersDLL.LOG"), std::string("dll/QVLetRequest.QLR"), own})
            fs::remove(file);
        ::testing::internal::CaptureStdout();
        const jbyteArray r = FakeJni::call();
        ::testing::internal::GetCapturedStdout();
        // A refused call still returns an array, but an empty one.
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(FakeJni::array.empty());
        EXPECT_FALSE(fs::exists("dll/QVLetRequest.QLR"));
        EXPECT_FALSE(fs::exists(own));
        const std::string log = readFile("dll/QVLettersDLL.LOG");
        EXPECT_EQ(qvtest::miniLogFault(log), "") << log;
        for (const std::string& line : c.report)
            EXPECT_NE(log.find(line + "\r\n"), std::string::npos) << line << "\n" << log;
    }
    // Without the NUL the same call prints its letter and the letter's own PDF.
    FakeJni::texts[2] = data;
    // The last case set a NUL only in texts[3]; texts 0 and 1 were reset at that round's start, so
    // restoring 2 and 3 makes every text clean.
    FakeJni::texts[3] = folder;
    ::testing::internal::CaptureStdout();
    FakeJni::call();
    ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(FakeJni::array.empty());
    EXPECT_EQ(FakeJni::array[0], '1');
    EXPECT_TRUE(fs::exists(own));
    EXPECT_TRUE(fs::exists("dll/QVLetRequest.QLR"));
}

// The lower-case file name is still found, and standard output names the path that was actually
// read.
TEST_F(LettersShell, SettingsFileNameInAnyCase) {
    writeFile("dll/qvletters.ini", "[QVLetters]\nTesting=1\n");
    ::testing::internal::CaptureStdout();
    reload();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(lettersLib().testing);
    EXPECT_NE(out.find("QVLetters.INI: ./dll/qvletters.ini\n"), std::string::npos) << out;
}

} // namespace

// Through the C entry: a device named by INCLUDE is no file, and a template that
// includes itself ends in the too-big page instead of running on.
TEST_F(LettersShell, CppPrintKeepsToRegularFilesAndStopsARunawayTemplate) {
    // PDF output is off, and the buffer is 100000 bytes, the size of the record inspected below.
    writeFile("dll/QVLetters.INI", "[QVLetters]\nOutputPDFs=0\nBufferSize=100000\n");
    reload();
    std::string self;
    for (int i = 0; i < 2000; ++i)
        self += "TEXT=a line of the runaway letter\n";
    // 2000 lines, and then the template includes itself twice, so every pass adds more than it
    // reads and the letter only grows.
    writeFile("tpl/Self.QLT", self + "INCLUDE=Self.QLT\nINCLUDE=Self.QLT\n");
    // The repeated ".." climbs to the root from any folder up to eight levels deep, because ".."
    // at the root stays there. That reaches /dev/zero, which must be reported as not found while
    // "after" still prints.
    writeFile("tpl/Dev.QLT", "INCLUDE=../../../../../../../../dev/zero\nTEXT=after\n");
    const std::string folder = (dir_ / "tpl").string();
    for (const char* name : {"Dev", "Self"}) {
        std::string data = std::string("\x1E\x1C") + "QVLTemplateName\x18" + name + "\x1D\x1F";
        const char* buf = _cppPrintLetters(const_cast<char*>("Title"), const_cast<char*>("Out.XRP"),
                                           data.data(), const_cast<char*>(folder.c_str()));
        ASSERT_NE(buf, nullptr);
        ASSERT_EQ(buf[0], '1') << name;
        // The whole 100000-byte buffer is searched, not just up to the first NUL.
        const std::string record(buf, 100000);
        const bool runaway = std::string(name) == "Self";
        // Dev must show the not-found report and "after". Self must end in the too-many-letters
        // page instead.
        EXPECT_EQ(record.find("*** INCLUDE file not found") != std::string::npos, !runaway) << name;
        EXPECT_EQ(record.find("after") != std::string::npos, !runaway) << name;
        EXPECT_EQ(record.find("Too many letters to print at once.") != std::string::npos, runaway) << name;
    }
}
