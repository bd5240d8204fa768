// Template files: reading the kept lines of a ".QLT" file, and the template runner
// that splits each line into command, sub-command and parameter.
#include <filesystem>

#include "letters/engine/Lettertext.h"
#include "letters/engine/Printqvl.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Paths.h"

using qv::letters::textToInt;
using qv::letters::trimmed;

namespace {

// The reading buffer of the template format holds 31,999 characters a line.
constexpr size_t kMaxLineLength = 31999;
// How often the runner asks whether the document still fits the output buffer.
constexpr unsigned int kSizeCheckLines = 64;

} // namespace

bool PrintQVL::readQLTFileLines(const std::string& path, bool countMode, bool keepLines) {
    curMethodName = "readQLTFileLines";
    // A file read before in this job was there then: the held lines (print mode) or
    // the count (count mode) answer without touching the file again.
    if (!countMode) {
        if (path == lastTemplateFile) return true;
    } else if (counts.tplCountMap.entries.count(path)) {
        const std::string count = std::to_string(textToInt(counts.tplCountMap.get(path), 0) + 1LL);
        counts.tplCountMap.remove(path);
        counts.tplCountMap.set(path, count);
        logDetail(" " + path + " = " + count);
        return true;
    }
    const std::filesystem::path p(path);
    const platform::ReadFile file =
        platform::readFoundFile(p.parent_path().string(), p.filename().string(), platform::kMaxTextFileBytes);
    std::string_view unended;
    std::optional<std::vector<std::string_view>> lines;
    if (file.status == platform::FileRead::Ok)
        lines = platform::splitLines(file.content, platform::kMaxTextLineBytes, &unended);
    // Not a regular file, or past a bound of size or line length: no template.
    if (file.status == platform::FileRead::NotFound || (file.status == platform::FileRead::Ok && !lines)) {
        logException("Template file not found", "'" + path + "'", curMethodName, "FileExists", true);
        return false;
    }
    if (!countMode) lastTemplateFile = path;
    if (!keepLines) templateLines.clear();

    bool result = true;
    if (file.status == platform::FileRead::CannotOpen) {
        logException("Cannot open file", "'" + path + "'", curMethodName, "fin", true);
        lastTemplateFile.clear();
        result = false;
    } else {
        bool inComment = false;
        for (std::string_view raw : *lines) {
            if (raw.size() > kMaxLineLength) raw = raw.substr(0, kMaxLineLength);
            const std::string_view line = trimmed(raw);
            if (line.empty() || line[0] == ';') continue;
            if (line[0] == '/') {
                if (line.size() > 1 && line[1] == '*') inComment = true;
                continue;
            }
            if (line[0] == '*') {
                if (line.size() > 1 && line[1] == '/') inComment = false;
                continue;
            }
            if (!inComment) templateLines.add(std::string(line));
            if (countMode) break; // only the first ordinary line tells the paper size
        }
        // A last line without its line end is not part of the template.
        if (!countMode && !trimmed(unended).empty())
            logDetail(" last line of " + path + " has no line end: not used");
    }
    if (countMode) {
        counts.tplCountMap.remove(path);
        counts.tplCountMap.set(path, "1");
        counts.tplIsLegal[path] = isLegalTemplate();
    }
    return result;
}

void PrintQVL::processQLTFileLines() {
    curMethodName = "processQLTFileLines";
    // The run works on its own list of the lines, so lines that INCLUDE inserts belong
    // to this letter only and the held lines stay as read for the next letter.
    runLines.assign(templateLines.items.begin(), templateLines.items.end());
    runDepth.assign(runLines.size(), 0);
    includesThisRun = 0;
    includedFiles.clear();
    lineCount = static_cast<unsigned int>(runLines.size());
    blocks.current().close();
    exitFlag = false;
    printedOutput = false;
    curLineIndex = 0;

    std::string cmd, subCmd, param;
    while (curLineIndex < lineCount) {
        if (curLineIndex >= kMaxLinesPerLetter) {
            logError("Template " + templateName + " ran " + std::to_string(kMaxLinesPerLetter) +
                     " lines: the letter ends here");
            break;
        }
        if (curLineIndex % kSizeCheckLines == 0 && documentOutgrewRoom()) break;
        std::string_view line = runLines[curLineIndex];
        if (!line.empty() && line[0] == '#') line.remove_prefix(1);
        if (!line.empty()) {
            const size_t eq = line.find('=');
            subCmd.clear();
            if (eq == std::string_view::npos) {
                cmd.assign(line);
                param.clear();
            } else {
                cmd.assign(line.substr(0, eq));
                param.assign(line.substr(eq + 1));
                if (cmd == "TEXTFLD" || cmd == "COLSET" || cmd == "COLTEXT") {
                    const size_t colon = param.find(':');
                    if (colon != std::string::npos) {
                        subCmd = param.substr(0, colon);
                        param.erase(0, colon + 1);
                    }
                }
            }
            if (curLineIndex == 0) {
                rf().setFont("Times New Roman", 12);
                rf().setLineHeightMethod(platform::LineHeightMethod::Font);
            }
            try {
                processQLTLine(cmd, subCmd, param);
            } catch (const std::exception& e) {
                logException("processQLTLine exception", e.what(), curMethodName,
                             "qltLineNumber=" + std::to_string(curLineIndex) + " cmdStr=" + cmd +
                                 " subCmdStr=" + subCmd + " paramStr=" + param,
                             true);
            }
            if (exitFlag) break;
        }
        ++curLineIndex;
        platform::processMessages();
    }
    documentOutgrewRoom();
}
