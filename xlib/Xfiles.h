#pragma once
// XFiles: opens a finished report file with the program the desktop associates with
// its type (the report preview of the service). On Linux the association is the
// desktop's opener, "xdg-open", found on PATH; it is started with posix_spawnp and an
// argument vector, never through a shell, and not waited for.
#include <string>

#include "xlib/Xvector.h"

class XFiles {
public:
    int resultCode = 33;   // result of the last association look-up or opening; 32 or less: failure
    std::string lastError; // text of the last failure; empty after success
    XVector traceLines;    // debug lines of the last openWithViewer

    XFiles() = default;
    ~XFiles() = default;

    // 0 when a viewer was started, 1 when the file could not be opened.
    int openWithViewer(const std::string& fileName);
    // The text for resultCode.
    std::string errorText() const;
    void trace(const std::string& text) { traceLines.add(text); }
};
