/*
 * Turns a Document of pages and drawing operations into a little-endian byte stream and parses
 * such a stream back, checking every field as it goes. Writing goes page by page through Writer
 * and OpWriter, which std::visit picks per operation. Bitmaps are numbered in the order they first
 * appear and written once; later uses send only the number. Reading mirrors this: Reader tracks a
 * position and throws PageStreamError with the byte offset on any truncation or out-of-range
 * value, and readOp rebuilds the shared bitmaps from the same numbering.
 */
#include "platform/page/PageStream.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

// Layout of the stream: docs/page-stream.md. Little-endian throughout.
namespace platform {

namespace {

// The first four bytes of every stream; readPageStream refuses data that does not start with them.
constexpr char kMagic[4] = {'Q', 'V', 'P', 'S'};
// A reader accepts only this exact version.
constexpr uint16_t kVersion = 1;

// One byte in front of each operation picks how the bytes after it are read; the numbers are part
// of the stream format.
enum Tag : uint8_t {
    TagSetFont = 1,
    TagText = 2,
    TagBlockText = 3,
    TagSetPen = 4,
    TagSetBrush = 5,
    TagLine = 6,
    TagRect = 7,
    TagShade = 8,
    TagImage = 9,
};

// Bits of the single style byte of SetFont; a reader rejects any other bit.
enum FontFlag : uint8_t { Bold = 1, Italic = 2, Underline = 4, Strikeout = 8, Superscript = 16 };

constexpr size_t kMaxName = 255; // font and paper names
// Bounds the operation count when reading: with 60 bytes left, at most 10 operations can follow.
constexpr size_t kMinOp = 6;     // the shortest operation: SetBrush, tag + colour + style

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v) {
        uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        bytes(b, 2);
    }
    void u32(uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        bytes(b, 4);
    }
    // The double's bit pattern goes out as two u32 halves, low half first.
    void f64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        u32(uint32_t(u));
        u32(uint32_t(u >> 32));
    }
    // Every string is a u32 byte count followed by the bytes, with no terminator.
    void str(std::string_view s) {
        if (s.size() > UINT32_MAX) throw PageStreamError("page stream: text longer than 4 GiB");
        u32(uint32_t(s.size()));
        bytes(s.data(), s.size());
    }
    void box(double a, double b, double c, double d) {
        f64(a);
        f64(b);
        f64(c);
        f64(d);
    }

private:
    std::vector<uint8_t>& out_;
};

void writeBitmap(Writer& w, const Bitmap& bmp) {
    w.u32(uint32_t(bmp.width()));
    w.u32(uint32_t(bmp.height()));
    w.u8(uint8_t(bmp.bitsPerPixel()));
    // The stream always carries the depth's full palette (none for 24 bits): a
    // bitmap may hold a shorter one, whose missing entries draw black.
    const size_t colours = bmp.bitsPerPixel() == 24 ? 0 : size_t(1) << bmp.bitsPerPixel();
    const auto& palette = bmp.palette();
    w.u16(uint16_t(colours));
    // For 8 bits per pixel that is 256 entries, each a u32 masked to its low 24 bits.
    for (size_t i = 0; i < colours; ++i)
        w.u32(i < palette.size() ? palette[i] & 0xFFFFFF : 0);
    w.u32(uint32_t(bmp.xPixelsPerMeter));
    w.u32(uint32_t(bmp.yPixelsPerMeter));
    // Pixel data is written as held; the reader insists that its length is the padded row size
    // times the height.
    w.u32(uint32_t(bmp.pixels().size()));
    w.bytes(bmp.pixels().data(), bmp.pixels().size());
}

struct OpWriter {
    Writer& w;
    std::unordered_map<const Bitmap*, uint32_t>& images;

    void operator()(const op::SetFont& o) {
        w.u8(TagSetFont);
        w.str(o.font.name.substr(0, kMaxName)); // no face has a longer name
        w.f64(o.font.size);
        w.u8(uint8_t((o.font.bold ? Bold : 0) | (o.font.italic ? Italic : 0) |
                     (o.font.underline ? Underline : 0) | (o.font.strikeout ? Strikeout : 0) |
                     (o.font.superscript ? Superscript : 0)));
        w.u32(o.font.color);
        w.u32(uint32_t(o.font.charset));
    }
    void operator()(const op::Text& o) {
        w.u8(TagText);
        w.f64(o.x);
        w.f64(o.y);
        w.str(o.text);
    }
    void operator()(const op::BlockText& o) {
        w.u8(TagBlockText);
        w.f64(o.x);
        w.f64(o.y);
        w.f64(o.width);
        w.str(o.text);
    }
    void operator()(const op::SetPen& o) {
        w.u8(TagSetPen);
        w.u32(o.color);
        w.f64(o.width);
        w.u8(o.dotted ? 1 : 0);
    }
    void operator()(const op::SetBrush& o) {
        w.u8(TagSetBrush);
        w.u32(o.color);
        w.u8(o.solid ? 1 : 0);
    }
    void operator()(const op::Line& o) {
        w.u8(TagLine);
        w.box(o.x1, o.y1, o.x2, o.y2);
    }
    void operator()(const op::Rect& o) {
        w.u8(TagRect);
        w.box(o.x1, o.y1, o.x2, o.y2);
    }
    void operator()(const op::Shade& o) {
        w.u8(TagShade);
        w.box(o.x1, o.y1, o.x2, o.y2);
        w.u32(uint32_t(o.percent));
    }
    void operator()(const op::Image& o) {
        if (!o.bitmap || o.bitmap->empty()) return; // nothing to draw
        w.u8(TagImage);
        w.box(o.x, o.y, o.width, o.height);
        // A bitmap drawn again (a logo on every letter) is stored once and referred to.
        auto [it, fresh] = images.try_emplace(o.bitmap.get(), uint32_t(images.size()));
        // try_emplace offers the next free number, images.size(); a bitmap already in the map
        // keeps its old number and fresh is false, so only the reference goes out.
        w.u32(it->second);
        if (fresh) writeBitmap(w, *o.bitmap);
    }
};

// Writes one page: paper name, orientation, width, height, then the operation count and the
// operations.
void serialisePage(const Page& p, std::vector<uint8_t>& out,
                   std::unordered_map<const Bitmap*, uint32_t>& images) {
    Writer w(out);
    OpWriter ow{w, images};
    w.str(p.paperName.substr(0, kMaxName));
    w.u8(uint8_t(p.orientation));
    w.f64(p.width);
    w.f64(p.height);
    // The count is not known until the operations are written, so four zero bytes hold its place
    // and are filled in below, low byte first.
    size_t countAt = out.size();
    w.u32(0);
    uint32_t count = 0;
    for (const Op& op : p.ops) {
        size_t before = out.size();
        std::visit(ow, op);
        // Only operations that wrote bytes are counted: an Image without a bitmap writes nothing,
        // so a page of three operations, one of them such an image, gets the count 2.
        if (out.size() != before) ++count;
    }
    for (int i = 0; i < 4; ++i)
        out[countAt + i] = uint8_t(count >> (8 * i));
}

void serialise(const Document& doc, std::vector<uint8_t>& out) {
    Writer w(out);
    w.bytes(kMagic, 4);
    w.u16(kVersion);
    w.u16(0); // flags, none defined
    w.str(doc.title);
    w.u32(uint32_t(doc.pages.size()));
    // One map for the whole document, so a bitmap drawn on page 1 and page 5 is stored only on
    // page 1.
    std::unordered_map<const Bitmap*, uint32_t> images;
    for (const Page& p : doc.pages)
        serialisePage(p, out, images);
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), size_(size) {}

    // Every error carries the byte offset reached so far and the name of the field being read.
    [[noreturn]] void fail(const std::string& what) const {
        throw PageStreamError("page stream damaged at byte " + std::to_string(pos_) + ": " + what);
    }
    void need(size_t n, const char* what) const {
        // Written as a subtraction so that a huge n cannot overflow pos_ + n; pos_ never exceeds
        // size_, because every read checks first.
        if (size_ - pos_ < n) fail(std::string("truncated in ") + what);
    }
    size_t left() const { return size_ - pos_; }
    size_t pos() const { return pos_; }

    uint8_t u8(const char* what) {
        need(1, what);
        return p_[pos_++];
    }
    uint16_t u16(const char* what) {
        need(2, what);
        uint16_t v = uint16_t(p_[pos_] | (p_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t u32(const char* what) {
        need(4, what);
        uint32_t v = uint32_t(p_[pos_]) | uint32_t(p_[pos_ + 1]) << 8 | uint32_t(p_[pos_ + 2]) << 16 |
                     uint32_t(p_[pos_ + 3]) << 24;
        pos_ += 4;
        return v;
    }
    double f64(const char* what) {
        uint64_t lo = u32(what);
        uint64_t hi = u32(what);
        uint64_t u = lo | hi << 32;
        double v;
        std::memcpy(&v, &u, 8);
        // NaN and infinities are refused for every number, so the later range checks compare real
        // values.
        if (!std::isfinite(v)) fail(std::string("a number that is not finite in ") + what);
        return v;
    }
    bool flag(const char* what) {
        uint8_t v = u8(what);
        if (v > 1) fail(std::string("an unknown style in ") + what);
        return v == 1;
    }
    double coord(const char* what) {
        double v = f64(what);
        if (std::fabs(v) > kMaxCoordinate) fail(std::string("a coordinate out of range in ") + what);
        return v;
    }
    // max is checked before need, so a name over the limit fails as too long even when its bytes
    // would be there.
    std::string str(const char* what, size_t max = SIZE_MAX) {
        uint32_t n = u32(what);
        if (n > max) fail(std::string("a name too long in ") + what);
        need(n, what);
        std::string s(reinterpret_cast<const char*>(p_ + pos_), n);
        pos_ += n;
        return s;
    }
    // Returns a pointer into the caller's data, valid only as long as that buffer is.
    const uint8_t* take(size_t n, const char* what) {
        need(n, what);
        const uint8_t* b = p_ + pos_;
        pos_ += n;
        return b;
    }

private:
    const uint8_t* p_;
    size_t size_;
    size_t pos_ = 0;
};

std::shared_ptr<const Bitmap> readBitmap(Reader& r) {
    const char* what = "an image";
    uint32_t w = r.u32(what), h = r.u32(what);
    uint8_t bpp = r.u8(what);
    uint16_t colours = r.u16(what);
    if (w == 0 || h == 0 || w > 65535 || h > 65535) r.fail("an image size out of range");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) r.fail("an image depth other than 1, 4, 8, 24");
    const size_t wantColours = bpp == 24 ? 0 : size_t(1) << bpp;
    if (colours != wantColours) r.fail("an image palette of the wrong size");
    // The whole palette must be present before its vector is allocated.
    r.need(size_t(colours) * 4, what);
    std::vector<uint32_t> palette(colours);
    for (auto& c : palette)
        c = r.u32(what);
    int32_t xppm = int32_t(r.u32(what)), yppm = int32_t(r.u32(what));
    uint32_t n = r.u32(what);
    // Rows are padded to whole 32-bit words: 10 pixels at 4 bits are 40 bits, rounded up to 64, so
    // 8 bytes a row and 24 for a height of 3.
    const size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    if (n != stride * h) r.fail("image pixel data of the wrong length");
    const uint8_t* px = r.take(n, what); // checked before the bitmap is allocated
    auto bmp = std::make_shared<Bitmap>(int(w), int(h), int(bpp));
    std::memcpy(bmp->pixels().data(), px, n);
    bmp->palette() = std::move(palette);
    bmp->xPixelsPerMeter = xppm;
    bmp->yPixelsPerMeter = yppm;
    return bmp;
}

Op readOp(Reader& r, std::vector<std::shared_ptr<const Bitmap>>& images) {
    const uint8_t tag = r.u8("an operation");
    switch (tag) {
    case TagSetFont: {
        op::SetFont o;
        o.font.name = r.str("a font name", kMaxName);
        o.font.size = r.f64("a font size");
        // Written as a negated range so that any value outside (0, kMaxFontSize] fails.
        if (!(o.font.size > 0 && o.font.size <= kMaxFontSize)) r.fail("a font size out of range");
        uint8_t f = r.u8("a font");
        if (f & ~(Bold | Italic | Underline | Strikeout | Superscript)) r.fail("unknown font style flags");
        o.font.bold = f & Bold;
        o.font.italic = f & Italic;
        o.font.underline = f & Underline;
        o.font.strikeout = f & Strikeout;
        o.font.superscript = f & Superscript;
        // Colours keep only their low 24 bits; any high byte in the stream is dropped.
        o.font.color = r.u32("a font") & 0xFFFFFF;
        o.font.charset = int32_t(r.u32("a font"));
        return o;
    }
    case TagText: {
        op::Text o;
        o.x = r.coord("a text");
        o.y = r.coord("a text");
        o.text = r.str("a text");
        return o;
    }
    case TagBlockText: {
        op::BlockText o;
        o.x = r.coord("a block text");
        o.y = r.coord("a block text");
        o.width = r.coord("a block text");
        o.text = r.str("a block text");
        return o;
    }
    case TagSetPen: {
        op::SetPen o;
        o.color = r.u32("a pen") & 0xFFFFFF;
        o.width = r.coord("a pen");
        if (o.width < 0) r.fail("a negative pen width");
        o.dotted = r.flag("a pen");
        return o;
    }
    case TagSetBrush: {
        op::SetBrush o;
        o.color = r.u32("a brush") & 0xFFFFFF;
        o.solid = r.flag("a brush");
        return o;
    }
    case TagLine:
        // In a braced list the arguments are evaluated left to right, so the four reads take x1,
        // y1, x2, y2 in stream order.
        return op::Line{r.coord("a line"), r.coord("a line"), r.coord("a line"), r.coord("a line")};
    case TagRect:
        return op::Rect{r.coord("a rectangle"), r.coord("a rectangle"), r.coord("a rectangle"),
                        r.coord("a rectangle")};
    case TagShade: {
        op::Shade o{r.coord("a shade"), r.coord("a shade"), r.coord("a shade"), r.coord("a shade"), 0};
        uint32_t pc = r.u32("a shade");
        if (pc > 100) r.fail("a shade percent above 100");
        o.percent = int(pc);
        return o;
    }
    case TagImage: {
        op::Image o;
        o.x = r.coord("an image");
        o.y = r.coord("an image");
        o.width = r.coord("an image");
        o.height = r.coord("an image");
        uint32_t ref = r.u32("an image");
        // References follow the writer's numbering: an earlier number reuses that bitmap, the next
        // new number is followed by the bitmap itself, and anything beyond it is damage.
        if (ref < images.size()) {
            o.bitmap = images[ref];
        } else if (ref == images.size()) {
            o.bitmap = readBitmap(r);
            images.push_back(o.bitmap);
        } else {
            r.fail("an image reference to an image not yet defined");
        }
        return o;
    }
    default:
        r.fail("unknown operation " + std::to_string(tag));
    }
}

} // namespace

void writePageStream(const Document& doc, Stream& out) {
    // Straight into a memory stream that is written at its end; else through one buffer.
    if (auto* ms = dynamic_cast<MemoryStream*>(&out); ms && ms->position() == ms->size()) {
        // serialise appends, which matches a write only when the position is at the end;
        // afterwards seek moves the position past the new data.
        serialise(doc, ms->bytes());
        ms->seek(int64_t(ms->bytes().size()));
        return;
    }
    std::vector<uint8_t> buf;
    serialise(doc, buf);
    out.write(buf.data(), buf.size());
}

// Magic, version, flags, the title's length and bytes, and the page count: a title of 5 bytes
// gives 21.
size_t pageStreamHeaderBytes(const Document& doc) {
    return 4 + 2 + 2 + 4 + doc.title.size() + 4;
}

// Sizes one page by writing it into scratch space. The map is updated as a real write would update
// it, so callers must pass pages in document order with one map, or a bitmap already written is
// counted in full again.
size_t pageStreamBytes(const Page& page, std::unordered_map<const Bitmap*, uint32_t>& images) {
    std::vector<uint8_t> scratch;
    serialisePage(page, scratch, images);
    return scratch.size();
}

Document readPageStream(const uint8_t* data, size_t size) {
    // A null pointer is accepted only with size 0, which then fails the magic check.
    if (!data && size) throw PageStreamError("page stream: no data");
    Reader r(data, size);
    if (size < 4 || std::memcmp(data, kMagic, 4) != 0) throw PageStreamError("not a page stream (no magic)");
    r.take(4, "the magic");
    uint16_t version = r.u16("the header");
    if (version != kVersion)
        throw PageStreamError("page stream version " + std::to_string(version) + " is not supported");
    if (r.u16("the header") != 0) r.fail("unknown header flags");
    Document doc;
    doc.title = r.str("the title");
    uint32_t pages = r.u32("the page count");
    constexpr size_t kMinPage = 4 + 1 + 16 + 4; // empty paper name, orientation, size, op count
    // Each page needs at least 25 bytes, so with 100 bytes left at most 4 pages can be claimed;
    // this keeps a damaged count from reserving a huge vector.
    if (pages > r.left() / kMinPage) r.fail("a page count larger than the data");
    doc.pages.reserve(pages);
    // Shared by all pages, matching the writer's document-wide numbering.
    std::vector<std::shared_ptr<const Bitmap>> images;
    for (uint32_t i = 0; i < pages; ++i) {
        Page& p = doc.pages.emplace_back();
        p.paperName = r.str("a paper name", kMaxName);
        uint8_t o = r.u8("a page");
        if (o > 1) r.fail("an unknown orientation");
        p.orientation = Orientation(o);
        p.width = r.f64("a page size");
        p.height = r.f64("a page size");
        if (!(p.width > 0 && p.width <= 1000 && p.height > 0 && p.height <= 1000))
            r.fail("a page size out of range");
        uint32_t ops = r.u32("an operation count");
        if (ops > r.left() / kMinOp) r.fail("an operation count larger than the data");
        p.ops.reserve(ops);
        for (uint32_t k = 0; k < ops; ++k)
            p.ops.push_back(readOp(r, images));
    }
    // Trailing bytes count as damage too, so a stream must be read whole.
    if (r.left() != 0) r.fail("data after the last page");
    return doc;
}

Document readPageStream(Stream& in) {
    // A memory stream is parsed in place from its current position and then left at its end.
    if (auto* ms = dynamic_cast<MemoryStream*>(&in)) {
        const int64_t pos = ms->position();
        Document d = readPageStream(ms->data() + pos, size_t(ms->size() - pos));
        ms->seek(ms->size());
        return d;
    }
    std::vector<uint8_t> buf;
    // Other streams are read in 64 KiB chunks until read returns 0, then parsed as one buffer.
    uint8_t chunk[65536];
    for (;;) {
        size_t n = in.read(chunk, sizeof chunk);
        if (n == 0) break;
        buf.insert(buf.end(), chunk, chunk + n);
    }
    return readPageStream(buf.data(), buf.size());
}

} // namespace platform
