/*
 * Derives the version record from the kernel release text. takeNumber() reads its leading numbers,
 * build() packs them into buildNumber and writes the description, and instance() shares one record
 * built from uname().
 */
#include "xlib/Xosver.h"

#include <sys/utsname.h>

#include "platform/vcl/NoDestructor.h"

namespace {

// Reads the leading decimal number at pos and moves past it and one following ".".
unsigned takeNumber(std::string_view s, size_t& pos) {
    unsigned v = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        // Stops growing past nine digits so v cannot overflow; later digits are still consumed.
        if (v < 100000000u) v = v * 10 + static_cast<unsigned>(s[pos] - '0');
        ++pos;
    }
    if (pos < s.size() && s[pos] == '.') ++pos;
    return v;
}

} // namespace

XOSVer::XOSVer() {
    struct utsname u {};
    // When uname() fails, the record reads version 0.0.0 with the description "Linux" CR LF CR LF
    // "Build 0.0.0".
    if (::uname(&u) == 0)
        build(u.sysname, u.release, u.version);
    else
        build("Linux", "", "");
}

XOSVer::XOSVer(std::string_view sysName, std::string_view release, std::string_view version) {
    build(sysName, release, version);
}

const XOSVer& XOSVer::instance() {
    // Built once, also when called from several threads; never destroyed, like every
    // process-wide object a call may reach (platform/vcl/NoDestructor.h).
    static const platform::NoDestructor<XOSVer> the;
    return *the;
}

void XOSVer::build(std::string_view sysName, std::string_view release, std::string_view version) {
    size_t pos = 0;
    majorVersion = takeNumber(release, pos);
    minorVersion = takeNumber(release, pos);
    const unsigned patch = takeNumber(release, pos);
    // Clamped to fit 8, 8 and 16 bits: release "6.1.0-18" gives 6, 1 and 0, buildNumber
    // 0x06010000, shown as "Build 6.1.0".
    const unsigned major8 = majorVersion > 255 ? 255 : majorVersion;
    const unsigned minor8 = minorVersion > 255 ? 255 : minorVersion;
    buildNumber = major8 << 24 | minor8 << 16 | (patch > 0xFFFF ? 0xFFFF : patch);
    csdVersion = std::string(version.substr(0, 127));
    // productType is never set here, so this stays false.
    workstation = productType == 1;

    versionName = std::string(sysName);
    if (!release.empty()) versionName += " " + std::string(release);
    versionName += "\r\n\r\nBuild " + std::to_string(buildNumber >> 24) + "." +
                   std::to_string((buildNumber >> 16) & 0xFF) + "." + std::to_string(buildNumber & 0xFFFF);
    if (!csdVersion.empty()) versionName += " (" + csdVersion + ")";
}
