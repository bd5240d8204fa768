#include "platform/vcl/Paths.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/vcl/Encoding.h"

namespace platform {

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

bool isValidUtf8NonAscii(std::string_view s) {
    bool nonAscii = false;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) nonAscii = true;
    return nonAscii && utf8ToCp1252(s).find('?') == std::string::npos;
}

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace

std::string toPosixSeparators(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    while (out.size() > 1 && isSeparator(out.back()))
        out.pop_back();
    while (!name.empty() && isSeparator(name.front()))
        name.remove_prefix(1);
    if (!isSeparator(out.back())) out += '/';
    return out + std::string(name);
}

std::string dllFolder() {
    if (::mkdir("./dll", 0755) != 0 && errno != EEXIST) {
        // Ignored: the caller's open of a file in it reports the failure.
    }
    return "./dll/";
}

bool isAbsolutePath(std::string_view path) {
    return !path.empty() && isSeparator(path.front());
}

std::optional<std::string> findFile(std::string_view folder, std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    std::string path = toPosixSeparators(joinPath(folder, name));
    if (isFile(path)) return path;
    // Names arrive in Windows-1252; files on disk are usually named in UTF-8.
    std::string utf8Path = cp1252ToUtf8(path);
    if (utf8Path != path && isFile(utf8Path)) return utf8Path;

    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) return std::nullopt;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::vector<std::string> matches;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        std::string asCp1252 = isValidUtf8NonAscii(entry) ? utf8ToCp1252(entry) : entry;
        if (equalsIgnoreCaseCp1252(entry, base) || equalsIgnoreCaseCp1252(asCp1252, base))
            matches.push_back(entry);
    }
    ::closedir(d);
    std::sort(matches.begin(), matches.end()); // the same pick every time when several match
    for (const std::string& m : matches) {
        std::string candidate = slash == std::string::npos ? m : path.substr(0, slash + 1) + m;
        if (isFile(candidate)) return candidate;
    }
    return std::nullopt;
}

bool isSafeDataName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return name.find("..") == std::string_view::npos;
}

bool fileExists(const std::string& path) {
    return isFile(path);
}

bool removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

} // namespace platform
