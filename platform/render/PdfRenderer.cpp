#include "platform/render/PdfRenderer.h"

#include <cairo-pdf.h>

#include <array>
#include <cmath>
#include <cstdlib>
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
    PdfSink(Stream& out, uint64_t maxBytes) : out_(out), maxBytes_(maxBytes) { buffer_.reserve(kChunk); }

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
        if (maxBytes_ > 0 && written_ + length > maxBytes_) throw PdfTooLarge(written_ + length);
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
    const uint64_t maxBytes_;
    std::vector<uint8_t> buffer_;
    std::string tail_;
    uint64_t written_ = 0;
    std::exception_ptr error_;
};

// cairo ends each page's compressed streams by freeing zlib's state, some 270 kB. In a
// fresh process that memory lies at the top of the heap, and glibc gives a free top of
// more than 128 kB back to the kernel at once, only to take it again and fault it in for
// the next page: a host's first large print spent a third of its time so. While a PDF
// renders, a free region of 1 MB held below one kept block keeps what the pages free off
// the top: the allocator serves requests from free chunks before it grows the top, and
// what returns to the region cannot be trimmed. It all goes back with the renderer.
class HeapFloor {
public:
    HeapFloor() {
        // Taken one after another from the top; the last one stays as the region's lid
        // (a small block could come from a free chunk anywhere).
        std::array<void*, kBlocks> blocks{};
        for (void*& b : blocks)
            b = escape(std::malloc(kBlock));
        lid_ = blocks.back();
        for (size_t i = 0; i + 1 < kBlocks; ++i)
            std::free(blocks[i]);
    }
    ~HeapFloor() { std::free(lid_); }
    HeapFloor(const HeapFloor&) = delete;
    HeapFloor& operator=(const HeapFloor&) = delete;

private:
    // Blocks under glibc's smallest mmap threshold (128 kB), so that they come from the heap.
    static constexpr size_t kBlock = 64 * 1024;
    static constexpr size_t kBlocks = 17; // a region of 1 MB and its lid

    // Keeps the compiler from dropping an allocation that is freed unused.
    static void* escape(void* p) {
        asm volatile("" : : "r"(p) : "memory");
        return p;
    }

    void* lid_;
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

struct PdfPageRenderer::State {
    State(const PdfRenderer& settings, const std::string& documentTitle, Stream& stream)
        : out(stream), start(stream.position()), atEnd(start == stream.size()), info(settings.info),
          maxBytes(settings.maxBytes), sink(stream, settings.maxBytes) {
        if (info.title.empty()) info.title = documentTitle;
    }

    // Made with the first page's size (LETTER when there is none).
    void open(double width, double height) {
        surface.reset(cairo_pdf_surface_create_for_stream(&PdfSink::write, &sink, width * kPointsPerInch,
                                                          height * kPointsPerInch));
        check(cairo_surface_status(surface.get()), sink);
        cr.reset(cairo_create(surface.get()));
    }

    HeapFloor floor; // first: below everything the document allocates
    Stream& out;
    const int64_t start;
    const bool atEnd;
    PdfDocumentInfo info;
    const uint64_t maxBytes;
    PdfSink sink;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
    std::unique_ptr<cairo_t, ContextDeleter> cr;
    PagePainter painter{PagePainter::Target::Pdf, 0};
    size_t pages = 0;
    double width = 0, height = 0; // inches: the surface's page size
    bool done = false, failed = false;
};

PdfPageRenderer::PdfPageRenderer(const PdfRenderer& settings, const std::string& documentTitle, Stream& out)
    : s_(std::make_unique<State>(settings, documentTitle, out)) {}

PdfPageRenderer::~PdfPageRenderer() {
    if (!s_->done) abandon();
}

uint64_t PdfPageRenderer::bytesWritten() const {
    return s_->sink.written();
}

void PdfPageRenderer::abandon() noexcept {
    if (s_->surface) {
        // cairo uses the catalog's FreeType faces while it draws and embeds.
        std::lock_guard lock(FontCatalog::instance().mutex());
        s_->cr.reset();
        s_->surface.reset();
    }
    s_->failed = true;
    // No half-written PDF is left behind in a stream that ended where it began.
    if (s_->atEnd) {
        try {
            s_->out.truncate(s_->start);
        } catch (...) {
        }
    }
}

void PdfPageRenderer::addPage(const Page& page) {
    if (s_->done || s_->failed) throw std::logic_error("PDF page renderer: no document open");
    try {
        PagePainter::checkPaper(page, s_->pages);
        std::lock_guard lock(FontCatalog::instance().mutex());
        if (!s_->surface) {
            s_->open(page.width, page.height);
        } else if (page.width != s_->width || page.height != s_->height) {
            // cairo starts a fresh page recording for a new size: only when it changes.
            cairo_pdf_surface_set_size(s_->surface.get(), page.width * kPointsPerInch,
                                       page.height * kPointsPerInch);
        }
        s_->width = page.width;
        s_->height = page.height;
        s_->painter.paint(s_->cr.get(), page);
        cairo_show_page(s_->cr.get());
        check(cairo_status(s_->cr.get()), s_->sink);
        // cairo writes each page as it ends: a stop past the limit comes here.
        s_->sink.rethrow();
        ++s_->pages;
    } catch (...) {
        abandon();
        throw;
    }
}

void PdfPageRenderer::finish() {
    if (s_->done || s_->failed) throw std::logic_error("PDF page renderer: no document open");
    try {
        {
            std::lock_guard lock(FontCatalog::instance().mutex());
            // A document without pages still makes a valid PDF: one blank LETTER page.
            if (!s_->surface) s_->open(8.5, 11);
            s_->cr.reset();
            cairo_surface_finish(s_->surface.get());
            check(cairo_surface_status(s_->surface.get()), s_->sink);
            s_->surface.reset();
        }
        s_->sink.rethrow();
        s_->sink.flush();
        const std::string update = PdfInfoUpdate::build(s_->sink.tail(), s_->sink.written(), s_->info, now());
        // The Info update counts towards the limit too.
        if (s_->maxBytes > 0 && s_->sink.written() + update.size() > s_->maxBytes)
            throw PdfTooLarge(s_->sink.written() + update.size());
        s_->out.write(update.data(), update.size());
        s_->done = true;
    } catch (...) {
        abandon();
        throw;
    }
}

void PdfRenderer::render(const Document& doc, Stream& out) const {
    // Every page is checked before anything is written.
    for (size_t i = 0; i < doc.pages.size(); ++i)
        PagePainter::checkPaper(doc.pages[i], i);
    PdfPageRenderer pages(*this, doc.title, out);
    for (const Page& page : doc.pages)
        pages.addPage(page);
    pages.finish();
}

void PdfRenderer::renderToFile(const uint8_t* pageStream, size_t size, const std::string& path) const {
    // Parsed first: a damaged stream leaves an existing file alone.
    const Document doc = readPageStream(pageStream, size);
    FileStream file(path, FileStream::Mode::Create, fileMode);
    try {
        render(doc, file);
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        throw;
    }
}

} // namespace platform
