#pragma once
// XLogFile: the service's rolling text log. Every line is stamped with the date and
// time (or, in elapsed mode, with two minute-and-second stamps). The file rolls into
// numbered older files NAME.LG2 .. NAME.LGn when it grows past the size limit
// (mode 0) or at the first write after each open (mode 1); the oldest one can be
// copied into the "Archive" folder before it is dropped. The owner opens the file
// when a message arrives and closes it when it likes; the class adds no lock.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/vcl/Clock.h"
#include "platform/vcl/Stream.h"

class XLogFile {
public:
    // fileName has no folder; its last four characters are the extension (".LOG").
    XLogFile(std::string fileName, uint8_t rollMode, bool elapsedMode);
    ~XLogFile();
    XLogFile(const XLogFile&) = delete;
    XLogFile& operator=(const XLogFile&) = delete;

    // Opens directory/fileName; true only when an existing file was opened for appending.
    bool open();
    // Flushes and closes; the next message opens the file again.
    void close();
    // Rolls when due, then writes one line (the text alone when raw, else stamped).
    void write(const std::string& text, bool raw);
    // Shifts the numbered older files by one and drops the oldest.
    void roll();
    // Copies a file and keeps its modification time; dest may name a folder.
    static bool copyFile(const std::string& source, const std::string& dest);

    bool isOpen() const { return opened; }
    std::string getFileName() const { return fileName; }
    std::string getDirectory() const { return directory; }
    unsigned getNumFiles() const { return numFiles; }
    bool getEnabled() const { return enabled; }
    bool getArchiveRolled() const { return archiveRolled; }
    int getCloseAfterSecs() const { return closeAfterSecs; }
    uint32_t getSize() const { return size; }
    std::string getPath() const { return path; }

    bool setDirectory(const std::string& d) {
        directory = d;
        return true;
    }
    bool setLeadingNewLine(bool v) {
        leadingNewLine = v;
        return true;
    }
    bool setMaxSize(uint32_t v) {
        maxSize = v;
        return true;
    }
    bool setNumFiles(uint32_t v) {
        numFiles = v;
        return true;
    }
    bool setEnabled(bool v) {
        enabled = v;
        return true;
    }
    bool setCloseAfterSecs(int v) {
        closeAfterSecs = v;
        return true;
    }
    bool setArchiveRolled(bool v) {
        archiveRolled = v;
        return true;
    }

    static constexpr const char* kArchiveFolder = "Archive";

private:
    std::string fileName;
    std::string directory;
    uint8_t rollMode;
    bool leadingNewLine = false;
    uint32_t maxSize = 0;
    uint32_t numFiles = 0;
    bool enabled = false;
    int closeAfterSecs = 0;
    bool archiveRolled = false;
    bool opened = false;
    std::string path;
    std::string line;
    std::unique_ptr<platform::FileStream> stream;
    uint32_t size = 0;
    bool newFilePending = false;
    bool elapsedMode;
    platform::DateTime lastTime;

    std::string stem() const; // path less its extension
    void writeRaw(const std::string& bytes);
    void restart();
};
