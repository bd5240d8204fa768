/*
 * Implements the object-string helpers: an exact-prefix tag test, parsing of what follows the tag,
 * and wrong-tag reporting, as a data message from tableBody and as a data notice from taggedBody.
 */
#include "reports/core/Objectstring.h"

#include "platform/vcl/LogSink.h"
#include "reports/core/Reportlog.h"

namespace qv::reports {

bool ObjectString::hasTag(std::string_view text, std::string_view tag) {
    return text.starts_with(tag);
}

XMap ObjectString::body(std::string_view text, std::string_view tag) {
    // Skips exactly tag.size() bytes, so callers test hasTag first; the rest goes to XMap
    // unchecked.
    return XMap(text.substr(tag.size()));
}

std::string ObjectString::wrongTagLine(std::string_view article, std::string_view tag,
                                       std::string_view text) {
    std::string line = "Not ";
    line.append(article).append(" ").append(tag).append(" object string: ");
    // Example: article "a" and tag "<>Name<>" give "Not a <>Name<> object string: " followed by
    // the excerpt.
    return line + platform::dataExcerpt(text);
}

bool ObjectString::tableBody(const std::string& text, std::string_view tag, XMap& body) {
    if (text == "null") return false;
    if (!hasTag(text, tag)) {
        logDataMessage(wrongTagLine("a", tag, text));
        return false;
    }
    body = ObjectString::body(text, tag);
    return true;
}

bool ObjectString::taggedBody(const std::string& text, std::string_view tag, std::string_view article,
                              std::string_view shownTag, XMap& body) {
    if (!hasTag(text, tag)) {
        logDataNotice(wrongTagLine(article, shownTag, text));
        return false;
    }
    body = ObjectString::body(text, tag);
    return true;
}

} // namespace qv::reports
