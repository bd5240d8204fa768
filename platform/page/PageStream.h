#pragma once
// The page stream: what the page writer composes and the renderers replay.
// In memory it is a Document of pages holding drawing operations; on the wire it
// is our own binary format (docs/page-stream.md). Coordinates are inches from
// the paper's top-left corner, Y growing down; font sizes are points.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/vcl/Stream.h"

namespace platform {

using Rgb = uint32_t; // 0x00RRGGBB

// Limits of the stream format: coordinates and lengths in inches within
// +-kMaxCoordinate, font sizes above 0 and up to kMaxFontSize points. The page
// writer keeps what it records inside them.
inline constexpr double kMaxCoordinate = 1e6;
inline constexpr double kMaxFontSize = 10000;

struct FontSpec {
    std::string name = "Arial";
    double size = 10; // points
    bool bold = false, italic = false, underline = false, strikeout = false, superscript = false;
    Rgb color = 0;
    int charset = 0; // accepted and recorded; text is Windows-1252 (Symbol font: Symbol encoding)
    bool operator==(const FontSpec&) const = default;
};

enum class Orientation : uint8_t { Portrait = 0, Landscape = 1 };

namespace op {
struct SetFont {
    FontSpec font;
};
// Text whose baseline starts at (x, y); the bytes are Windows-1252.
struct Text {
    double x = 0, y = 0;
    std::string text;
};
// Text stretched to `width` by widening its blanks (block justification).
struct BlockText {
    double x = 0, y = 0, width = 0;
    std::string text;
};
// width in inches; dotted or solid.
struct SetPen {
    Rgb color = 0;
    double width = 0.01;
    bool dotted = false;
};
// A solid brush fills every rectangle drawn while it is set; clear fills nothing.
struct SetBrush {
    Rgb color = 0xFFFFFF;
    bool solid = false;
};
struct Line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Outlined with the pen, filled with the brush when that is solid.
struct Rect {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// A filled area without outline: grey of the given shade percent (0 white .. 100 black).
struct Shade {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int percent = 0;
};
// A bitmap drawn into the box (x, y, width, height), smoothing off.
struct Image {
    double x = 0, y = 0, width = 0, height = 0;
    std::shared_ptr<const Bitmap> bitmap;
};
} // namespace op

using Op = std::variant<op::SetFont, op::Text, op::BlockText, op::SetPen, op::SetBrush, op::Line, op::Rect,
                        op::Shade, op::Image>;

struct Page {
    std::string paperName = "LETTER";
    Orientation orientation = Orientation::Portrait;
    double width = 8.5, height = 11; // inches, after the orientation is applied
    std::vector<Op> ops;
};

struct Document {
    std::string title;
    std::vector<Page> pages;
};

struct PageStreamError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Serialises a document into the stream at its position.
void writePageStream(const Document& doc, Stream& out);
// What writePageStream gives for a document: its header, then each page in turn.
// `images` holds the bitmaps that earlier pages stored (each is stored once) and
// gains this page's.
size_t pageStreamHeaderBytes(const Document& doc);
size_t pageStreamBytes(const Page& page, std::unordered_map<const Bitmap*, uint32_t>& images);
// Parses a whole page stream; every length and count is checked against the data,
// a truncated or damaged stream throws PageStreamError with a clear message.
Document readPageStream(const uint8_t* data, size_t size);
Document readPageStream(Stream& in); // from the stream's position to its end

} // namespace platform
