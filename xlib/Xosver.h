#pragma once
// XOSVer: the operating-system version, read once when the library loads, with a
// readable description. The record keeps the fields of the extended version record
// the system was written against; on Linux they are filled from uname():
//   major / minor version  the kernel release's first two numbers ("6.1.0-18" -> 6, 1)
//   build number           major << 24 | minor << 16 | patch, so that the "Build a.b.c"
//                          of the description reads as the kernel's version
//   platform id            0: neither the Windows 9x nor the NT platform
//   service-pack text      the kernel's version string (uname's "version"), cut to 127 bytes
//   product type           0: Linux has none, so the workstation flag stays false
#include <string>
#include <string_view>

struct OSVersionRecord {
    unsigned osVersionInfoSize = 156;
    unsigned majorVersion = 0;
    unsigned minorVersion = 0;
    unsigned buildNumber = 0;
    unsigned platformId = 0;
    std::string csdVersion; // the service-pack text
    unsigned short servicePackMajor = 0, servicePackMinor = 0, suiteMask = 0;
    unsigned char productType = 0;
};

class XOSVer : public OSVersionRecord {
public:
    // Reads uname().
    XOSVer();
    // From the three texts uname() gives (system name, release, version).
    XOSVer(std::string_view sysName, std::string_view release, std::string_view version);

    // The one instance of the library, built on first use.
    static const XOSVer& instance();

    bool isVersion6OrLater() const { return majorVersion >= 6; }
    unsigned getMajorVersion() const { return majorVersion; }
    unsigned getMinorVersion() const { return minorVersion; }
    bool isWorkstation() const { return workstation; }

    // Edition and platform flags of the Windows releases the system knew; all stay
    // false on Linux.
    bool is95 = false, is98 = false, isME = false, isNT351 = false, isNT40 = false, is2000 = false,
         isXP = false, isServer2003 = false, isClient60 = false, isServer2008 = false, is7 = false,
         isPlatform9x = false, isPlatformNT = false, isWorkstationType = false, isServerType = false;
    std::string productTypeText;
    // "<system> <release>" CR LF CR LF "Build a.b.c", then " (<version>)" when there is one.
    std::string versionName;

private:
    bool workstation = false;
    void build(std::string_view sysName, std::string_view release, std::string_view version);
};
