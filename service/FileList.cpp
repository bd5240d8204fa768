/*
 * Lists the regular files matching a folder-plus-pattern mask. updateFileList splits the mask into
 * a folder and a pattern, then scans the folder with readdir. It filters names with matches and
 * keeps only regular files via stat. The result is sorted by modification time, and only the bare
 * names are kept. sortByName reorders the same items later.
 */
#include "service/FileList.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <tuple>

#include "platform/vcl/Paths.h"

namespace {

char fold(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string folded(const std::string& s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), fold);
    return out;
}

struct Found {
    long long sec;
    long nsec;
    std::string key; // the name case folded
    std::string name;
};

} // namespace

// Trace of "Req*.TXT" against "req1.txt": R, e and q match case-folded, and "*" records star=3,
// mark=3. "." then fails on "1", so the match backtracks to n=4, where ".TXT" matches "" + ".txt".
// The result is true.
bool FileList::matches(const std::string& pattern, const std::string& name) {
    // Iterative wildcard match with one back-track point: linear in practice and
    // never recursive, whatever the pattern.
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

void FileList::updateFileList() {
    // Clearing first means an unreadable folder or an empty pattern leaves an empty list.
    items_.clear();
    const std::string mask = platform::toPosixSeparators(fileNameMask);
    const size_t slash = mask.rfind('/');
    // "Req*" scans ".", "/Req*" scans "/", and "a/b/Req*" scans "a/b".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : mask.substr(0, slash);
    const std::string pattern = slash == std::string::npos ? mask : mask.substr(slash + 1);
    // A mask ending in "/" has an empty pattern and lists nothing.
    if (pattern.empty()) return;

    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<Found> found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // The leading-dot test also skips "." and "..".
        if (name.empty() || name[0] == '.' || !matches(pattern, name)) continue;
        struct stat st {};
        // stat follows a link: a link to a regular file lists like the file.
        if (::stat(platform::joinPath(folder, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // The nanosecond part separates files written within the same second.
        found.push_back({static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec, folded(name), name});
    }
    ::closedir(dir);
    // Ties are broken by the folded name, then the raw name, so the order is total and does not
    // depend on readdir's order.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.sec, a.nsec, a.key, a.name) < std::tie(b.sec, b.nsec, b.key, b.name);
    });
    items_.reserve(found.size());
    for (Found& f : found)
        items_.push_back(std::move(f.name));
}

void FileList::sortByName() {
    std::sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
        // The folded keys are recomputed on every comparison.
        const std::string ka = folded(a), kb = folded(b);
        return ka != kb ? ka < kb : a < b;
    });
}
