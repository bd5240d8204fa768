#pragma once
// XVectorFile: reads a text file into a list of lines (the template command
// "INCLUDE" inserts them after the line being run).
#include <string>

#include "xlib/Xvector.h"

class XVectorFile {
public:
    XVectorFile();
    ~XVectorFile();

    // Clears the target (the object's own list when target is null), then appends
    // the file's lines without their line ends ("\n" or "\r\n").
    // A last line without a line end is not taken. skipEmpty drops empty lines,
    // skipComments lines whose first character is ";" or "#"; lines are not trimmed.
    // False when the path names no readable regular file, or one larger than
    // platform::kMaxTextFileBytes or with a line longer than platform::kMaxTextLineBytes
    // (the target then stays empty).
    bool load(const std::string& path, XVector* target, bool skipEmpty, bool skipComments);

    const XVector& getLines() const { return lines; }

private:
    XVector lines;
};
