#pragma once
// XmlParser: the event-driven XML parser the valuation data classes read vendor
// responses with, over expat. Events come synchronously, in document order:
//   - onAttribute once per attribute of a start tag (those written first, in their
//     order, then those a DTD gives a default for, with specified = false), and only
//     then onStartElement for that element;
//   - onEndElement at every end tag (an empty-element tag gives both);
//   - onCharData once per run of text between two pieces of markup (tags, comments,
//     processing instructions, CDATA sections), entity and character references
//     already replaced. With normalizeData on, the run is trimmed of blanks, tabs,
//     CR and LF, inner white-space runs become one blank, and a run of white space
//     only raises nothing; inside an element with xml:space="preserve" (inherited by
//     its children until one says "default") the run is delivered as it stands;
//   - onCDATASection once per CDATA section, its content unchanged.
// Names and texts are delivered as Windows-1252 (characters it lacks become "?").
//
// Vendor XML comes from outside the bank: no external entity or DTD is ever loaded
// (a reference to an external entity ends the parse), and expat's protection against
// entity amplification stays on. A syntax error ends the parse quietly: the events
// raised before it stand, the text run it cut off is dropped, and errorText() says
// what and where.
//
// Encodings: those expat knows (UTF-8, UTF-16, ISO-8859-1, US-ASCII) and
// "windows-1252" (alias "cp1252"). The libraries' own texts are Windows-1252, so a
// document declared UTF-8, or not declared, whose bytes are not well-formed UTF-8 is
// read as windows-1252. Any other encoding name ends the parse with an error.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class XmlParser {
public:
    std::function<void(std::string_view name, std::string_view value, bool specified)> onAttribute;
    std::function<void(std::string_view name)> onStartElement;
    std::function<void(std::string_view name)> onEndElement;
    std::function<void(std::string_view text)> onCharData;
    std::function<void(std::string_view text)> onCDATASection;
    bool normalizeData = true;

    // Parses the bytes as one document. True when it was read to its end without an
    // error. An exception thrown by a handler ends the parse and is passed on.
    bool parseMemory(std::string_view bytes);
    // "line L, column C: <reason>" of the error that ended the last parse; empty
    // after a parse without one.
    const std::string& errorText() const { return error_; }

private:
    std::string error_;
};

} // namespace platform
