#pragma once
// Paths as the system uses them: "\" becomes "/", ".\dll\" is "./dll/".
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Joins with exactly one "/" between the parts; an empty folder gives the name alone.
std::string joinPath(std::string_view folder, std::string_view name);
// Converts the system's "\" separators to "/".
std::string toPosixSeparators(std::string_view path);
// "./dll/", created when missing (a failure to create it is ignored).
std::string dllFolder();
bool isAbsolutePath(std::string_view path);
// Exact name first, then a case-insensitive match of the last component in its folder.
// Only files count, never folders. Names are Windows-1252; a file named in UTF-8 on disk
// is found too. When several spellings match, the same one (in byte order) is always taken.
std::optional<std::string> findFile(std::string_view folder, std::string_view name);
// A name that comes from data must not hold "/", "\" or "..": false for such a name (or an empty one).
bool isSafeDataName(std::string_view name);
bool fileExists(const std::string& path);
bool removeFile(const std::string& path); // true when gone afterwards

} // namespace platform
