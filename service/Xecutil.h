#pragma once
// XECUtil: the service's settings store. A tree of typed entries by user and
// section, written to an ".XEC" file: a header line that hides a checksum, then one
// enciphered line per entry (docs/service-host.md gives the format). Entry keys
// carry their type: ":S" text, ":I" integer (decimal), ":B" bool ("1"/"0").
// All three levels keep byte order.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cipher/Blowfish.h"
#include "xlib/Xmap.h"

class XECUtil {
public:
    using Sections = std::map<std::string, XMap>;

    static constexpr const char* kRootSection = "<Root>";
    // The built-in pass phrase: the default of the setting that names the real one.
    static constexpr const char* kDefaultPassPhrase = "Qm7vTz1kRx9pLa4wNc2yHs6dGe8uJb3oVf5iZt0nKq";

    XECUtil(std::string fileName, std::string currentUser, bool readOnly = false,
            std::string_view passPhrase = kDefaultPassPhrase);

    // Writes the whole tree to the file. The text goes to fileName + ".tmp" first, is
    // forced to the disk, and replaces the old file only then. A tree that load() would
    // refuse (a file past its size limit, an entry that does not read back) is not
    // written: the old file stays. quiet: no message-loop turns.
    bool save(const std::string& fileName, bool quiet);
    // Removes the ".tmp" file a save cut short left next to the store's file; true
    // when none is left.
    bool removeStaleTemp() const;
    // Reads a file that save() wrote into the tree (replacing it). False, with
    // lastError set and the tree unchanged, for a missing or damaged file.
    bool load(const std::string& fileName);

    void select(const std::string& user, const std::string& section);
    void writeUserString(const std::string& user, const std::string& section, const std::string& key,
                         const std::string& value);
    void writeUserInteger(const std::string& user, const std::string& section, const std::string& key,
                          int value);
    void writeUserBool(const std::string& user, const std::string& section, const std::string& key,
                       bool value);
    void writeString(const std::string& key, const std::string& value);
    void writeInteger(const std::string& key, int value);
    void writeBool(const std::string& key, bool value);

    // Reads under the current user and "<Root>"; def when the entry is missing or
    // (integers, bools) not a number.
    std::string readString(const std::string& key, const std::string& def) const;
    int readInteger(const std::string& key, int def) const;
    bool readBool(const std::string& key, bool def) const;
    bool hasEntry(const std::string& key, char type) const;

    std::string getFileName() const { return fileName; }
    std::string getCurrentUser() const { return currentUser; }
    bool isReadOnly() const { return readOnly; }
    std::string getLastError() const { return lastError; }
    uint16_t getChecksum() const { return checksum_; }
    const std::map<std::string, Sections>& tree() const { return users; }
    // True when the pass phrase keyed the cipher (a weak key does not).
    bool cipherReady() const { return cipher.keyed(); }

    // Checksum of `lines`: the sum of their character codes as signed bytes, in 16 bits.
    uint16_t checksum() const;

    // Header layout, shared by save() and load().
    static constexpr const char* kAlphabet =
        "kR7xQ2mB9vLc4WsN0hTz8aYp3EgJ6dUf1oKi5rXn_bHqC-VlMjZwSeAtGyPuOFDI";
    static constexpr char kFiller = '#';
    static constexpr int kHeaderLength = 24;
    static constexpr int kMarkerPos[2] = {3, 16};
    static constexpr char kMarker[2] = {'X', 'E'};
    static constexpr int kChecksumPos[4] = {7, 19, 1, 12};

private:
    platform::Blowfish cipher;
    std::vector<std::string> lines;
    uint16_t checksum_ = 0;
    std::string fileName;
    std::string currentUser;
    Sections* currentSections = nullptr;
    XMap* currentMap = nullptr;
    bool readOnly = false;
    std::string lastError;
    std::map<std::string, Sections> users;

    void replace(const std::string& user, const std::string& section, const std::string& typedKey,
                 const std::string& value);
    const XMap* rootMap() const;
    std::string header() const;
};

// Seeds the store's random generator from a nanosecond clock mixed with a counter.
void seedRandom();
// A random number modulo n; 0 when n is 0.
unsigned randomIndex(unsigned n);
