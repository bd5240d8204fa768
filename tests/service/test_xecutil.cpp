/*
 * Tests XECUtil, a settings store that keeps a tree of user, section and typed key entries. save
 * writes a 24-character header of kAlphabet characters, holding two marker letters and a checksum,
 * followed by one line per entry enciphered with Blowfish. load checks the markers and the
 * checksum, and on failure the tree it had is kept. The tests decipher files on their own with the
 * pass phrase, recompute the checksum, damage files so that load refuses them, and force saves to
 * fail so they can check that the old file stays and no .tmp file is left.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/cipher/Blowfish.h"
#include "platform/vcl/Messages.h"
#include "service/Xecutil.h"
#include "service_support.h"

namespace {

using namespace servicetest;

std::vector<std::string> fileLines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    // Splits on CRLF. A final CRLF adds no empty element, because the loop ends once pos reaches
    // the size, and an empty text gives no lines.
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

unsigned headerChecksum(const std::string& header) {
    unsigned v = 0;
    for (int p : XECUtil::kChecksumPos)
        v = v << 4 | std::stoul(std::string(1, header[p]), nullptr, 16);
    return v;
}

class StoreTest : public TempFolderTest {
protected:
    std::string file() const { return path("QVReports.XEC"); }
};

TEST_F(StoreTest, SaveWritesHeaderAndOneEncipheredLinePerEntryInByteOrder) {
    XECUtil store(file(), "<Default>");
    store.writeInteger("MainFormLeft", 3);
    store.writeBool("LogDetail", true);
    store.writeString("AppPort", "text");
    // The same key written with a different type is a separate entry, so AppPort appears twice.
    store.writeInteger("AppPort", 5100);
    store.writeString("appPort", "lower case sorts last");
    store.writeUserString("alice", "Sect", "Key", "v=1:~x");
    ASSERT_TRUE(store.save(file(), true));
    EXPECT_EQ(modeOf(file()), 0600u);
    // The text goes through a .tmp file first, and that file is gone after a successful save.
    EXPECT_FALSE(fs::exists(file() + ".tmp"));

    const auto lines = fileLines(readFile(file()));
    ASSERT_EQ(lines.size(), 7u);
    const std::string& h = lines[0];
    ASSERT_EQ(h.size(), 24u);
    EXPECT_EQ(h.substr(22), "##");
    EXPECT_EQ(h[XECUtil::kMarkerPos[0]], 'X');
    EXPECT_EQ(h[XECUtil::kMarkerPos[1]], 'E');
    // The 22 characters before the closing "##" all come from kAlphabet.
    for (int i = 0; i < 22; ++i)
        EXPECT_NE(std::string(XECUtil::kAlphabet).find(h[i]), std::string::npos) << i;
    EXPECT_EQ(headerChecksum(h), store.getChecksum());

    platform::Blowfish bf;
    bf.setPassPhrase(XECUtil::kDefaultPassPhrase);
    std::vector<std::string> plain;
    int sum = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        plain.push_back(bf.decryptString(lines[i]).value_or("<failed>"));
        for (char c : lines[i])
            sum += static_cast<signed char>(c);
    }
    EXPECT_EQ(store.getChecksum(), static_cast<uint16_t>(sum));
    // Lines read user:section~key:type=value. Their order is byte order, so "<Default>" ('<' is
    // 0x3C) comes before "alice", and "AppPort" before "appPort". A value may hold '=', ':' and
    // '~' as they are.
    const std::vector<std::string> expected = {"<Default>:<Root>~AppPort:I=5100",
                                               "<Default>:<Root>~AppPort:S=text",
                                               "<Default>:<Root>~LogDetail:B=1",
                                               "<Default>:<Root>~MainFormLeft:I=3",
                                               "<Default>:<Root>~appPort:S=lower case sorts last",
                                               "alice:Sect~Key:S=v=1:~x"};
    EXPECT_EQ(plain, expected);
}

TEST_F(StoreTest, RoundTripsThroughItsReader) {
    XECUtil store(file(), "<Default>", false, "a phrase of our own");
    store.writeString("LogFileDir", "/var/log/qv");
    // CR, LF and high bytes in a value survive, because every line is enciphered.
    store.writeString("Odd", std::string("line\r\nbreak\x1c\xff", 14));
    store.writeInteger("Neg", -2147483647 - 1);
    store.writeBool("Off", false);
    store.writeUserInteger("bob", "Other", "K", 7);
    ASSERT_TRUE(store.save(file(), true));

    XECUtil back(file(), "<Default>", false, "a phrase of our own");
    ASSERT_TRUE(back.load(file())) << back.getLastError();
    EXPECT_EQ(back.tree().size(), store.tree().size());
    for (const auto& [user, sections] : store.tree())
        for (const auto& [section, map] : sections)
            EXPECT_EQ(back.tree().at(user).at(section).entries, map.entries) << user << section;
    EXPECT_EQ(back.readString("Odd", ""), std::string("line\r\nbreak\x1c\xff", 14));
    EXPECT_EQ(back.readInteger("Neg", 0), -2147483647 - 1);
    EXPECT_FALSE(back.readBool("Off", true));
    EXPECT_EQ(back.readInteger("Missing", 42), 42);
    // Reads match on type as well, so a string entry gives an integer read its default.
    EXPECT_EQ(back.readInteger("LogFileDir", 42), 42); // a text is no integer entry

    XECUtil wrongKey(file(), "<Default>");
    // The default pass phrase cannot read a file saved under another phrase, and the reader's tree
    // stays empty.
    EXPECT_FALSE(wrongKey.load(file()));
    EXPECT_TRUE(wrongKey.tree().empty());
}

TEST_F(StoreTest, ReaderRefusesDamagedFilesAndKeepsItsTree) {
    XECUtil store(file(), "<Default>");
    store.writeInteger("AppPort", 5100);
    store.writeBool("LogEnabled", true);
    ASSERT_TRUE(store.save(file(), true));
    const std::string good = readFile(file());
    const auto lines = fileLines(good);

    // Swapping two entry lines leaves the sum unchanged.
    std::string swapped = lines[0] + "\r\n" + lines[2] + "\r\n" + lines[1] + "\r\n"; // same checksum
    std::string badMarker = good;
    badMarker[XECUtil::kMarkerPos[0]] = '#';
    std::string badSum = good;
    // Character 30 lies in the first entry line, which starts after the 24-character header and
    // its CRLF. Changing 'A' to 'B' or back shifts the sum by one.
    badSum[30] = badSum[30] == 'A' ? 'B' : 'A';
    const struct {
        std::string text;
        const char* error;
    } cases[] = {{badMarker, "Invalid .XEC ID markers"},
                 {good.substr(0, 20), "Invalid .XEC ID markers"},
                 {badSum, "Invalid .XEC checksum"},
                 {lines[0] + "\r\n", "Invalid .XEC checksum"}};
    for (const auto& c : cases) {
        std::ofstream(path("bad.XEC"), std::ios::binary) << c.text;
        XECUtil reader(file(), "<Default>");
        reader.writeString("Kept", "yes");
        EXPECT_FALSE(reader.load(path("bad.XEC")));
        EXPECT_EQ(reader.getLastError().rfind(c.error, 0), 0u) << reader.getLastError();
        EXPECT_EQ(reader.readString("Kept", ""), "yes");
    }
    std::ofstream(path("swapped.XEC"), std::ios::binary) << swapped;
    XECUtil reader(file(), "<Default>");
    // The reader accepts the swapped file.
    EXPECT_TRUE(reader.load(path("swapped.XEC"))); // order is not part of the check
    EXPECT_EQ(reader.readInteger("AppPort", 0), 5100);
    EXPECT_FALSE(reader.load(path("none.XEC")));
    EXPECT_EQ(reader.getLastError(), ".XEC does not exist: " + path("none.XEC"));
}

TEST_F(StoreTest, UsersWithoutEntriesGiveTheHeaderAlone) {
    XECUtil store(file(), "<Default>");
    store.select("<Default>", "<Root>");
    ASSERT_TRUE(store.save(file(), true));
    const auto lines = fileLines(readFile(file()));
    ASSERT_EQ(lines.size(), 1u);
    // With no entries the sum is 0, so each checksum digit is '0'.
    for (int p : XECUtil::kChecksumPos)
        EXPECT_EQ(lines[0][p], '0');
}

TEST_F(StoreTest, TwoSavesDifferInTheirRandomCharactersOnly) {
    XECUtil store(file(), "<Default>");
    store.writeInteger("AppPort", 1);
    ASSERT_TRUE(store.save(file(), true));
    const auto first = fileLines(readFile(file()));
    ASSERT_TRUE(store.save(file(), true));
    const auto second = fileLines(readFile(file()));
    // The headers differ only outside the checksum digits, and the enciphered entry line is the
    // same on both saves.
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(headerChecksum(first[0]), headerChecksum(second[0]));
    EXPECT_EQ(first[1], second[1]);
}

TEST_F(StoreTest, FailedSavesLeaveTheOldFile) {
    std::ofstream(file(), std::ios::binary) << "old settings";
    XECUtil empty(file(), "<Default>");
    EXPECT_FALSE(empty.save(file(), true));
    EXPECT_EQ(empty.getLastError(), "User map is empty");

    XECUtil readOnly(file(), "<Default>", true);
    readOnly.writeInteger("AppPort", 1);
    EXPECT_FALSE(readOnly.save(file(), true));
    EXPECT_EQ(readOnly.getLastError(), ".XEC file is read-only");

    XECUtil store(file(), "<Default>");
    store.writeInteger("AppPort", 1);
    // A directory in the .tmp file's place blocks writing, so the old file is left as it was.
    fs::create_directory(file() + ".tmp"); // the new text cannot be written
    EXPECT_FALSE(store.save(file(), true));
    EXPECT_EQ(store.getLastError(), "Cannot create .XEC file");
    EXPECT_EQ(readFile(file()), "old settings");
    fs::remove(file() + ".tmp");
    EXPECT_TRUE(store.save(file(), true));
    // A successful save clears the last error.
    EXPECT_TRUE(store.getLastError().empty());
}

TEST_F(StoreTest, SaveRefusesWhatLoadWouldRefuseAndKeepsTheOldFile) {
    XECUtil good(file(), "<Default>");
    good.writeInteger("AppPort", 5100);
    ASSERT_TRUE(good.save(file(), true));
    const std::string before = readFile(file());
    const struct {
        const char* name;
        std::string key, value, error;
    } cases[] = {
        {"past the load's size limit", "AppInstanceName", std::string(13'000'000, 'n'),
         ".XEC file too large"},
        {"no key", "", "v", "Setting would not read back"},
        {"key with =", "A=B", "v", "Setting would not read back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XECUtil store(file(), "<Default>");
        store.writeInteger("AppPort", 1);
        store.writeString(c.key, c.value);
        EXPECT_FALSE(store.save(file(), true));
        EXPECT_EQ(store.getLastError().rfind(c.error, 0), 0u) << store.getLastError();
        EXPECT_EQ(readFile(file()), before);
        EXPECT_FALSE(fs::exists(file() + ".tmp"));
    }
    // A save cut short leaves its ".tmp" file: removed, and the next save is not stopped by it.
    std::ofstream(file() + ".tmp") << "half";
    EXPECT_TRUE(good.removeStaleTemp());
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
    std::ofstream(file() + ".tmp") << "half";
    // A leftover .tmp file does not stop a later save, which writes over it.
    EXPECT_TRUE(good.save(file(), true));
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
    XECUtil back(file(), "<Default>");
    EXPECT_TRUE(back.load(file()));
    EXPECT_EQ(back.readInteger("AppPort", 0), 5100);
}

TEST_F(StoreTest, QuietSaveTurnsNoMessageLoop) {
    XECUtil store(file(), "<Default>");
    store.writeInteger("A", 1);
    store.writeInteger("B", 2);
    int turns = 0;
    platform::setProcessMessagesHook([&] { ++turns; });
    store.save(file(), true);
    EXPECT_EQ(turns, 0);
    store.save(file(), false);
    platform::setProcessMessagesHook({});
    // A quiet save turns the loop 0 times. A normal save turns it 4 times for one user, one
    // section and two entries.
    EXPECT_EQ(turns, 4); // after the section, after the user, after each of the two lines
}

} // namespace
