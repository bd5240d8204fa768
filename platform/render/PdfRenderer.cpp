#include "platform/render/PdfRenderer.h"

#include <cairo-pdf.h>

#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/font/FontCatalog.h"
#include "platform/render/PagePainter.h"
#include "platform/render/PdfInfoUpdate.h"

namespace platform {

namespace {

constexpr double kPointsPerInch = 72;

// Collects cairo's many small writes into large ones on the way to the stream
// and keeps the file's last bytes, where the trailer is, for the Info update.
class PdfSink {
public:
    explicit PdfSink(Stream& out) : out_(out) { buffer_.reserve(kChunk); }

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
        auto* self = static_cast<PdfSink*>(closure);
        try {
            self->append(data, length);
            return CAIRO_STATUS_SUCCESS;
        } catch (...) {
            // No exception may cross cairo's C code: keep it for the caller.
            if (!self->error_) self->error_ = std::current_exception();
            return CAIRO_STATUS_WRITE_ERROR;
        }
    }

    void append(const void* data, size_t length) {
        const auto* p = static_cast<const uint8_t*>(data);
        if (buffer_.size() + length > kChunk) flush();
        if (length >= kChunk) {
            keepTail(p, length);
            out_.write(p, length);
        } else {
            buffer_.insert(buffer_.end(), p, p + length);
        }
        written_ += length;
    }

    void flush() {
        if (buffer_.empty()) return;
        keepTail(buffer_.data(), buffer_.size());
        out_.write(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

    uint64_t written() const { return written_; }
    const std::string& tail() const { return tail_; }
    void rethrow() const {
        if (error_) std::rethrow_exception(error_);
    }

private:
    static constexpr size_t kChunk = 64 * 1024;

    void keepTail(const uint8_t* p, size_t n) {
        const size_t keep = PdfInfoUpdate::kTailSize;
        if (n >= keep) {
            tail_.assign(reinterpret_cast<const char*>(p + n - keep), keep);
        } else {
            tail_.append(reinterpret_cast<const char*>(p), n);
            if (tail_.size() > keep) tail_.erase(0, tail_.size() - keep);
        }
    }

    Stream& out_;
    std::vector<uint8_t> buffer_;
    std::string tail_;
    uint64_t written_ = 0;
    std::exception_ptr error_;
};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

void check(cairo_status_t status, const PdfSink& sink) {
    if (status == CAIRO_STATUS_SUCCESS) return;
    sink.rethrow();
    throw std::runtime_error(std::string("PDF rendering failed: ") + cairo_status_to_string(status));
}

} // namespace

void PdfRenderer::render(const uint8_t* pageStream, size_t size, Stream& out) const {
    render(readPageStream(pageStream, size), out);
}

void PdfRenderer::render(const Document& doc, Stream& out) const {
    for (size_t i = 0; i < doc.pages.size(); ++i)
        PagePainter::checkPaper(doc.pages[i], i);
    const int64_t start = out.position();
    const bool atEnd = start == out.size();
    PdfSink sink(out);
    try {
        // A document without pages still makes a valid PDF: one blank LETTER page.
        const double w0 = doc.pages.empty() ? 8.5 : doc.pages[0].width;
        const double h0 = doc.pages.empty() ? 11 : doc.pages[0].height;
        {
            // cairo uses the catalog's FreeType faces while it draws and embeds.
            std::lock_guard lock(FontCatalog::instance().mutex());
            std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_pdf_surface_create_for_stream(
                &PdfSink::write, &sink, w0 * kPointsPerInch, h0 * kPointsPerInch));
            check(cairo_surface_status(surface.get()), sink);
            std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
            PagePainter painter(PagePainter::Target::Pdf, 0);
            for (const Page& page : doc.pages) {
                cairo_pdf_surface_set_size(surface.get(), page.width * kPointsPerInch,
                                           page.height * kPointsPerInch);
                painter.paint(cr.get(), page);
                cairo_show_page(cr.get());
                check(cairo_status(cr.get()), sink);
            }
            cr.reset();
            cairo_surface_finish(surface.get());
            check(cairo_surface_status(surface.get()), sink);
        }
        sink.rethrow();
        sink.flush();
        const std::string update = PdfInfoUpdate::build(sink.tail(), sink.written(), info, now());
        out.write(update.data(), update.size());
    } catch (...) {
        // No half-written PDF is left behind in a stream that ended where it began.
        if (atEnd) {
            try {
                out.truncate(start);
            } catch (...) {
            }
        }
        throw;
    }
}

void PdfRenderer::renderToFile(const uint8_t* pageStream, size_t size, const std::string& path) const {
    // Parsed first: a damaged stream leaves an existing file alone.
    const Document doc = readPageStream(pageStream, size);
    FileStream file(path, FileStream::Mode::Create);
    try {
        render(doc, file);
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        throw;
    }
}

} // namespace platform
