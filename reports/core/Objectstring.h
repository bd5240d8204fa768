#pragma once
// Object strings: a class tag "<>Name<>" at the very start of the text, then a map
// text whose values are texts, list texts, map texts or nested object strings.
#include <string>
#include <string_view>

#include "xlib/Xmap.h"

class ObjectString {
public:
    // True when the text begins with the tag exactly (case counts; a shorter text never does).
    static bool hasTag(std::string_view text, std::string_view tag);
    // The map text after the tag, parsed; empty when it is no map text.
    static XMap body(std::string_view text, std::string_view tag);
    // The start of a table parser: false for "null" (no object) and for a text with
    // another class tag, which is reported on standard output and in the mini log
    // (never by a dialog: a service may have no one to answer it); otherwise the body.
    static bool tableBody(const std::string& text, std::string_view tag, XMap& body);
    // The line that reports a text with another class tag: article ("a" or "an"), the
    // tag, then the text's length and first bytes (never the whole data).
    static std::string wrongTagLine(std::string_view article, std::string_view tag, std::string_view text);
};
