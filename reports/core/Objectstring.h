#pragma once
// Object strings: a class tag "<>Name<>" at the very start of the text, then a map
// text whose values are texts, list texts, map texts or nested object strings.
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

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

    // Copies the body's values into a data class's members: texts as they stand,
    // list texts parsed. Keys that name no member are ignored.
    using TextField = std::pair<std::string_view, std::string*>;
    using ListField = std::pair<std::string_view, XVector*>;
    static void readFields(const XMap& body, std::span<const TextField> texts,
                           std::span<const ListField> lists);
};
