#pragma once
// Settings file in the role of the class library's TIniFile, read once at
// construction. Section and key names compare case-insensitively. A missing
// file, section or key gives the caller's default.
#include <map>
#include <string>

namespace platform {

class IniFile {
public:
    explicit IniFile(const std::string& path);
    bool loaded() const { return loaded_; }
    const std::string& path() const { return path_; }

    std::string readString(const std::string& section, const std::string& key, const std::string& def) const;
    // Decimal, or hex written "0x..." / "$..."; anything else (also "true") gives def.
    long readInteger(const std::string& section, const std::string& key, long def) const;
    // The integer rule above; true when the integer is not 0.
    bool readBool(const std::string& section, const std::string& key, bool def) const;

private:
    std::string path_;
    bool loaded_ = false;
    std::map<std::string, std::string> values_; // "section\nkey", lower-cased
};

} // namespace platform
