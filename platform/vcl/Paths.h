#pragma once
// Paths as the system uses them: "\" becomes "/", ".\dll\" is "./dll/".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// True when a component of a "/"-separated path is "..".
bool hasParentPart(std::string_view path);
bool fileExists(const std::string& path);

// Bounds of the files that templates and letter data name: a text file (a template or an
// included file) and a picture; no line of a text file may be longer than a line's bound.
inline constexpr size_t kMaxTextFileBytes = size_t(16) << 20;
inline constexpr size_t kMaxImageFileBytes = size_t(64) << 20;
inline constexpr size_t kMaxTextLineBytes = size_t(1) << 20;

enum class FileRead { Ok, NotFound, CannotOpen };

struct ReadFile {
    FileRead status = FileRead::NotFound;
    std::string path;    // the file read (or the one that could not be opened)
    std::string content; // Ok only
};

// The whole content of the regular file at path (a symbolic link to one counts) when it
// holds at most maxBytes. Anything else counts as not found: no file, a folder, a device,
// a FIFO, a socket, a larger file. The file is opened once, without waiting for a writer,
// and checked on the opened descriptor, so nothing can be swapped in between.
// CannotOpen: the file is there but may not be opened, or reading it failed.
ReadFile readRegularFile(const std::string& path, size_t maxBytes);
// readRegularFile of the file that findFile would pick; a candidate that is no acceptable
// file is passed over like a missing one.
ReadFile readFoundFile(std::string_view folder, std::string_view name, size_t maxBytes);
// The lines of a text, each without its "\n" ("\r" stays). A last piece without a line
// end is no line: it goes to *unended when asked for. Nothing when a line, or that last
// piece, is longer than maxLine bytes.
std::optional<std::vector<std::string_view>> splitLines(std::string_view text, size_t maxLine,
                                                        std::string_view* unended = nullptr);
bool removeFile(const std::string& path); // true when gone afterwards

// Creates a new, empty file named prefix + four upper-case hexadecimal digits + suffix in
// folder and returns its path. The digits start at a random number below 65,535 and count
// on from there; a name already taken is never opened (the file is created exclusively),
// so two callers never get the same file. Nothing after 65,535 names, nor when the folder
// is empty or a creation fails for a reason other than a taken name; `why` then says why.
std::optional<std::string> createNumberedFile(std::string_view folder, std::string_view prefix,
                                              std::string_view suffix, unsigned permissions,
                                              std::string* why = nullptr);
inline constexpr unsigned kNumberedFileNames = 65535;

} // namespace platform
