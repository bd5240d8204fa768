#include "letters/engine/Xvectorfile.h"

#include <filesystem>
#include <fstream>

XVectorFile::XVectorFile() = default;

XVectorFile::~XVectorFile() {
    lines.clear();
}

bool XVectorFile::load(const std::string& path, XVector* target, bool skipEmpty, bool skipComments) {
    XVector& out = target ? *target : lines;
    out.clear();
    std::error_code ec;
    // A folder opens on Linux but cannot be read as lines.
    if (path.empty() || !std::filesystem::exists(path, ec) || std::filesystem::is_directory(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break; // the last line had no line end
        // Files written on Windows end their lines with CR LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (skipEmpty && line.empty()) continue;
        if (skipComments && !line.empty() && (line[0] == ';' || line[0] == '#')) continue;
        out.add(line);
    }
    return true;
}
