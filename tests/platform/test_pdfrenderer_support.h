/*
 * Helpers for the renderer tests: a temporary folder removed with everything in it when the object
 * is destroyed, shell runs of outside tools that capture standard output and exit status,
 * page-stream bytes for a Document, and shorthands for pages and font operations. runTool reads
 * the child's output to its end before pclose, so the exit status is only known after all output
 * is in.
 */
#pragma once
// Shared by the renderer tests: a scratch folder and the outside checkers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "platform/page/PageStream.h"
#include "platform/vcl/Stream.h"

namespace rendertest {

class ScratchDir {
public:
    ScratchDir() {
        char tmpl[] = "/tmp/qv_render_XXXXXX";
        // mkdtemp replaces the six X's in this buffer and creates the folder, and path_ keeps the
        // name it returns.
        path_ = mkdtemp(tmpl);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct ToolRun {
    int status = -1;
    std::string out;
};

inline bool haveTool(const std::string& name) {
    // `command -v` prints nothing here and exits 0 only when the shell can find the name.
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command line of fixed words and one scratch path (no outside input);
// standard output only.
inline ToolRun runTool(const std::string& command) {
    ToolRun r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int st = pclose(p);
    // The exit code is kept only for a normal exit, so a run killed by a signal reads as -1, the
    // same as a popen that failed.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline std::vector<uint8_t> serialise(const platform::Document& doc) {
    platform::MemoryStream ms;
    platform::writePageStream(doc, ms);
    return ms.bytes();
}

inline platform::Page paper(double w, double h, std::vector<platform::Op> ops = {}) {
    platform::Page p;
    p.width = w;
    p.height = h;
    p.orientation = w > h ? platform::Orientation::Landscape : platform::Orientation::Portrait;
    // Either side of 14 inches makes it LEGAL, anything else LETTER: 11 x 8.5 is LETTER and
    // landscape, 14 x 8.5 is LEGAL.
    p.paperName = (w == 14 || h == 14) ? "LEGAL" : "LETTER";
    p.ops = std::move(ops);
    return p;
}

inline platform::op::SetFont font(const char* name, double size, bool bold = false) {
    platform::op::SetFont f;
    f.font.name = name;
    f.font.size = size;
    f.font.bold = bold;
    return f;
}

} // namespace rendertest
