#include "letters/engine/Xvectorfile.h"

#include "platform/vcl/Paths.h"

XVectorFile::XVectorFile() = default;

XVectorFile::~XVectorFile() {
    lines.clear();
}

bool XVectorFile::load(const std::string& path, XVector* target, bool skipEmpty, bool skipComments) {
    XVector& out = target ? *target : lines;
    out.clear();
    if (path.empty()) return false;
    // Only a regular file within the bounds is read: a device or FIFO would never end.
    const platform::ReadFile file = platform::readRegularFile(path, platform::kMaxTextFileBytes);
    if (file.status != platform::FileRead::Ok) return false;
    const auto fileLines = platform::splitLines(file.content, platform::kMaxTextLineBytes);
    if (!fileLines) return false;
    for (std::string_view line : *fileLines) {
        // Files written on Windows end their lines with CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (skipEmpty && line.empty()) continue;
        if (skipComments && !line.empty() && (line[0] == ';' || line[0] == '#')) continue;
        out.add(std::string(line));
    }
    return true;
}
