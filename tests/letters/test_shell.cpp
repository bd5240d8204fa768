// The letters library shell: settings at load, the plain exports, the dumps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "letters/shell/Htfile.h"
#include "letters/shell/QVLetters.h"
#include "letters/shell/Qvletterslib.h"

namespace fs = std::filesystem;
using namespace qvl;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Runs each test in a fresh folder and loads the library again there, as a host
// starting in that folder would.
class LettersShell : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("qvl_shell_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
        reload();
    }
    static void reload() {
        detachLetters();
        attachLetters();
    }
    fs::path old_, dir_;
};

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

TEST_F(LettersShell, BufferSizeIsRaisedOrCut) {
    struct Case {
        const char* value;
        size_t expected;
    } cases[] = {{"50000", 100000}, {"-5", 100000}, {"250000", 250000}, {"0x30D40", 200000},
                 {"true", 16000000}, {"150000000", 99999999}};
    for (const Case& c : cases) {
        writeFile("dll/QVLetters.INI", std::string("[QVLetters]\nBufferSize=") + c.value + "\n");
        reload();
        EXPECT_EQ(lettersLib().bufferSize, c.expected) << c.value;
        ASSERT_TRUE(lettersLib().buffer) << c.value;
    }
}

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

TEST_F(LettersShell, SmallExports) {
    EXPECT_STREQ(_getHelloStr(), "Hello from getHelloStr() in QVLetters.DLL");
    int marker = 0;
    EXPECT_EQ(_setQVLLogList(&marker), &marker);
    EXPECT_EQ(_setQVLLogList(nullptr), nullptr);
}

TEST_F(LettersShell, HTFileLinesInKeyOrder) {
    struct Case {
        bool compact, valueFirst;
        const char* expected;
    } cases[] = {{true, false, "a=1\r\nb=2\r\n"},
                 {false, false, "a = 1\r\nb = 2\r\n"},
                 {true, true, "1=a\r\n2=b\r\n"},
                 {false, true, "1 = a\r\n2 = b\r\n"}};
    for (const Case& c : cases) {
        writeFile("dump.txt", "old content that must go away entirely");
        HTFile f;
        f.entries().set("b", "2");
        f.entries().set("a", "1");
        ASSERT_TRUE(f.save("dump.txt", c.compact, c.valueFirst));
        EXPECT_EQ(readFile("dump.txt"), c.expected);
    }
    HTFile empty;
    ASSERT_TRUE(empty.save("empty.txt", true, false));
    EXPECT_EQ(fs::file_size("empty.txt"), 0u);
    struct stat st {};
    ASSERT_EQ(::stat("empty.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(empty.save("no/such/folder/x.txt", true, false));
}

TEST_F(LettersShell, HTFileFlushKeepsEverythingInOrder) {
    HTFile f;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "k%05d", i);
        std::string value(i == 1500 ? 200000 : 37 + i % 50, char('a' + i % 26));
        f.entries().set(key, value);
    }
    for (const auto& [k, v] : f.entries().entries)
        expected += k + "=" + v + "\r\n";
    ASSERT_TRUE(f.save("big.txt", true, false));
    EXPECT_EQ(readFile("big.txt"), expected);
}

TEST_F(LettersShell, SaveSDO) {
    reload();
    EXPECT_EQ(saveSDO(nullptr), 1);
    ASSERT_EQ(saveSDO("\x1C" "b\x18" "2\x05 a\x18" "1\x1D"), 0);
    EXPECT_EQ(readFile("dll/QVLetSDOData.QVD"), "a=1\r\nb=2\r\n");
    fs::remove_all("dll");
    EXPECT_EQ(saveSDO("{a\x18" "1}"), 1);
}

TEST_F(LettersShell, FailureDumpsLetterDataOnlyWhenAsked) {
    reload();
    LettersLib& lib = lettersLib();
    lib.recordedLetterData = "\x1E\x1C" "name\x18" "Ann\x1D\x1F";
    lib.hasRecordedLetterData = true;
    lib.sdoSaveArmed = true;
    logException("boom", "", "", "", false);
    EXPECT_FALSE(fs::exists("dll/QVLetSDOData.QVD"));

    lib.saveSDOToFile = true;
    lib.sdoSaveArmed = true;
    logException("boom", "", "", "", false);
    EXPECT_EQ(readFile("dll/QVLetSDOData.QVD"), "name=Ann\r\n");
    // Only the first report after arming dumps.
    fs::remove("dll/QVLetSDOData.QVD");
    logException("again", "", "", "", false);
    EXPECT_FALSE(fs::exists("dll/QVLetSDOData.QVD"));
    lib.hasRecordedLetterData = false;
    lib.recordedLetterData.clear();
    EXPECT_NE(readFile("dll/QVLettersDLL.LOG").find("QVLt: boom"), std::string::npos);
}

TEST_F(LettersShell, CppPrintWithMissingTemplatesGivesDigitZero) {
    reload();
    std::vector<std::string> lines;
    QVLLogList list{[](void* ctx, const char* line) { static_cast<std::vector<std::string>*>(ctx)->push_back(line); },
                    &lines};
    _setQVLLogList(&list);
    std::string data = "\x1E\x1C" "QVLTemplateName\x18" "NoSuchTemplate\x1D\x1F";
    char* buf = _cppPrintLetters(const_cast<char*>("Title"), const_cast<char*>("Out.PDF"), data.data(),
                                 const_cast<char*>(dir_.c_str()));
    _setQVLLogList(nullptr);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf[0], '0');
    EXPECT_EQ(buf[1], '\0');
    bool sawCount = false;
    for (const std::string& l : lines)
        sawCount |= l.rfind("PrintQVL: Count readQLTFileLines=false i=0", 0) == 0;
    EXPECT_TRUE(sawCount);
}

}  // namespace
