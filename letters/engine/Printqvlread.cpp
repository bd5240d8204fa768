// Template files: reading the kept lines of a ".QLT" file, and the template runner
// that splits each line into command, sub-command and parameter.
#include <filesystem>
#include <fstream>

#include "letters/engine/Printqvl.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Paths.h"

namespace {

// The reading buffer of the template format holds 31,999 characters a line.
constexpr size_t kMaxLineLength = 31999;

// The file at path, or its case-insensitive match in the same folder.
std::optional<std::string> locate(const std::string& path) {
    const std::filesystem::path p(path);
    return platform::findFile(p.parent_path().string(), p.filename().string());
}

} // namespace

std::string_view PrintQVL::trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

bool PrintQVL::readQLTFileLines(const std::string& path, bool countMode, bool keepLines) {
    curMethodName = "readQLTFileLines";
    const std::optional<std::string> found = locate(path);
    if (!found) {
        logException("Template file not found", "'" + path + "'", curMethodName, "FileExists", true);
        return false;
    }
    if (!countMode) {
        if (path == lastTemplateFile) return true;
        lastTemplateFile = path;
    } else if (tplCountMap.entries.count(path)) {
        const std::string count = std::to_string(textToInt(tplCountMap.get(path), 0) + 1LL);
        tplCountMap.remove(path);
        tplCountMap.set(path, count);
        logDetail(" " + path + " = " + count);
        return true;
    }
    if (!keepLines) templateLines.clear();

    bool result = true;
    std::ifstream fin(*found, std::ios::binary);
    if (!fin) {
        logException("Cannot open file", "'" + path + "'", curMethodName, "fin", true);
        lastTemplateFile.clear();
        result = false;
    } else {
        try {
            std::string raw;
            bool inComment = false;
            unsigned int lineNumber = 0;
            while (std::getline(fin, raw)) {
                ++lineNumber;
                // A last line without its line end is not part of the template.
                if (fin.eof()) {
                    if (!trimmed(raw).empty())
                        logDetail(" last line of " + path + " has no line end: not used");
                    break;
                }
                if (raw.size() > kMaxLineLength) raw.resize(kMaxLineLength);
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
            if (fin.bad())
                logException("Read next line", "read error", curMethodName,
                             "getline curLineNum=" + std::to_string(lineNumber), true);
        } catch (const std::exception& e) {
            logException("Open file exception", e.what(), curMethodName, "'" + path + "'", true);
        }
    }
    if (countMode) {
        tplCountMap.remove(path);
        tplCountMap.set(path, "1");
        tplIsLegal[path] = isLegalTemplate();
    }
    return result;
}

void PrintQVL::processQLTFileLines() {
    curMethodName = "processQLTFileLines";
    // The run works on its own copy, so lines that INCLUDE inserts belong to this
    // letter only and the held lines stay as read for the next letter.
    runLines = templateLines.items;
    runDepth.assign(runLines.size(), 0);
    includesThisRun = 0;
    lineCount = static_cast<unsigned int>(runLines.size());
    inBlock[blockLevel] = blockCond[blockLevel] = inIfPart[blockLevel] = inElsePart[blockLevel] = false;
    exitFlag = false;
    printedOutput = false;
    curLineIndex = 0;

    std::string cmd, subCmd, param;
    while (curLineIndex < lineCount) {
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
}
