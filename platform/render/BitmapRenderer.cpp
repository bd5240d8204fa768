#include "platform/render/BitmapRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/font/FontCatalog.h"
#include "platform/render/PagePainter.h"

namespace platform {

namespace {

// 8 x 8 ordered dither: pure black and pure white stay as they are, a grey (a
// shaded cell, a photo) becomes a dot pattern of its darkness instead of turning
// wholly black or white, so text on a shade stays readable.
constexpr uint8_t kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                  {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                  {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                  {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

// Palette index 1 (white) where the luminance is above the cell's threshold.
inline unsigned bit(uint32_t p, unsigned threshold) {
    p &= 0xFFFFFF;
    unsigned lum = (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + (p & 0xFF) * 29) >> 8;
    return lum > threshold;
}

// RGB24 rows to 1-bit rows, leftmost pixel in the highest bit. Whole runs of
// white or black (nearly all of a page) take the fast road, eight at a time.
// Every pixel that was drawn on is made white again on the way, so that the canvas
// is blank for the next page without clearing all of it.
void toBilevel(uint8_t* data, int stride, int width, int height, Bitmap& out) {
    for (int y = 0; y < height; ++y) {
        auto* src = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        uint8_t* dst = out.row(y);
        unsigned thresholds[8];
        for (int i = 0; i < 8; ++i)
            thresholds[i] = kBayer[y & 7][i] * 4 + 2;
        const int whole = width / 8;
        for (int b = 0; b < whole; ++b, src += 8) {
            uint32_t all = src[0] & src[1] & src[2] & src[3] & src[4] & src[5] & src[6] & src[7];
            uint32_t any = src[0] | src[1] | src[2] | src[3] | src[4] | src[5] | src[6] | src[7];
            if ((all & 0xFFFFFF) == 0xFFFFFF) {
                dst[b] = 0xFF;
                continue;
            }
            if ((any & 0xFFFFFF) == 0) {
                dst[b] = 0;
            } else {
                unsigned byte = 0;
                for (int i = 0; i < 8; ++i)
                    byte = (byte << 1) | bit(src[i], thresholds[i]);
                dst[b] = uint8_t(byte);
            }
            for (int i = 0; i < 8; ++i)
                src[i] = 0xFFFFFFFFu;
        }
        if (int rest = width - whole * 8) {
            unsigned byte = 0;
            for (int i = 0; i < rest; ++i)
                byte |= bit(src[i], thresholds[i]) << (7 - i);
            dst[whole] = uint8_t(byte);
            for (int i = 0; i < rest; ++i)
                src[i] = 0xFFFFFFFFu;
        }
    }
}

// The bitmap size of a page; throws PageStreamError for one no bitmap can hold.
std::pair<long, long> pageSize(const Page& page, size_t index, int dpi) {
    PagePainter::checkPaper(page, index);
    const long w = std::lround(page.width * dpi), h = std::lround(page.height * dpi);
    if (w < 1 || h < 1 || w > 65535 || h > 65535)
        throw PageStreamError("page " + std::to_string(index + 1) + " is too large for a bitmap at " +
                              std::to_string(dpi) + " dpi");
    return {w, h};
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

} // namespace

// One cairo image surface, kept from page to page while the size stays.
struct BitmapRenderer::Canvas {
    explicit Canvas(int dpi) : dpi_(dpi), painter_(PagePainter::Target::Bitmap, 72.0 / dpi) {
        if (dpi < 1 || dpi > 2400)
            throw std::invalid_argument("bitmap resolution " + std::to_string(dpi) + " dpi is out of range");
    }

    int dpi() const { return dpi_; }

    Bitmap render(const Page& page, size_t index) {
        const auto [w, h] = pageSize(page, index, dpi_);
        if (!surface_ || w != w_ || h != h_) {
            surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(w), int(h)));
            if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
                surface_.reset();
                throw std::runtime_error("no memory for a page bitmap of " + std::to_string(w) + " x " +
                                         std::to_string(h) + " pixels");
            }
            w_ = w;
            h_ = h;
            blank_ = false;
        }
        cairo_surface_t* s = surface_.get();
        cairo_surface_flush(s);
        uint8_t* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        if (!blank_) std::memset(data, 0xFF, size_t(stride) * h);
        blank_ = false; // until the page is drawn and taken off
        cairo_surface_mark_dirty(s);

        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, dpi_ / 72.0, dpi_ / 72.0);
        {
            // cairo uses the catalog's FreeType faces while it draws glyphs.
            std::lock_guard lock(FontCatalog::instance().mutex());
            painter_.paint(cr, page);
        }
        cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        if (status != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("page bitmap rendering failed: ") +
                                     cairo_status_to_string(status));
        cairo_surface_flush(s);

        Bitmap out(int(w), int(h), 1);
        out.palette() = {0x000000, 0xFFFFFF};
        out.xPixelsPerMeter = out.yPixelsPerMeter = int(std::lround(dpi_ / 0.0254));
        toBilevel(data, stride, int(w), int(h), out);
        blank_ = true;
        return out;
    }

private:
    int dpi_;
    PagePainter painter_;
    long w_ = 0, h_ = 0;
    bool blank_ = false; // every pixel of the surface is white
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

BitmapRenderer::BitmapRenderer() = default;
BitmapRenderer::~BitmapRenderer() = default;
BitmapRenderer::BitmapRenderer(BitmapRenderer&&) noexcept = default;
BitmapRenderer& BitmapRenderer::operator=(BitmapRenderer&&) noexcept = default;

BitmapRenderer::Canvas& BitmapRenderer::canvas() {
    if (!canvas_ || canvas_->dpi() != dpi) {
        canvas_.reset();
        canvas_ = std::make_unique<Canvas>(dpi);
    }
    return *canvas_;
}

void BitmapRenderer::checkPage(const Page& page, size_t index) const {
    pageSize(page, index, dpi);
}

Bitmap BitmapRenderer::renderPage(const Page& page, size_t index) {
    return canvas().render(page, index);
}

std::vector<std::string> BitmapRenderer::renderToFiles(const uint8_t* pageStream, size_t size,
                                                       const std::string& bmpPath) {
    const Document doc = readPageStream(pageStream, size);
    // "X.BMP" gives "X1.BMP", "X2.BMP", ...; the extension keeps its spelling.
    std::string base = bmpPath, ext = ".BMP";
    if (base.size() >= 4) {
        std::string last = base.substr(base.size() - 4);
        std::transform(last.begin(), last.end(), last.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        if (last == ".BMP") {
            ext = base.substr(base.size() - 4);
            base.resize(base.size() - 4);
        }
    }
    std::vector<std::string> files;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        Bitmap page = renderPage(doc.pages[i], i);
        std::string name = base + std::to_string(i + 1) + ext;
        if (!page.saveToFile(name, fileMode))
            throw std::runtime_error("cannot write the page bitmap " + name);
        files.push_back(std::move(name));
    }
    return files;
}

} // namespace platform
