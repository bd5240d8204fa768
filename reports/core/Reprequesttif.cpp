// The TIFF road of RepRequest: page bitmaps, their bilevel pages, then Group 4 pages
// gathered into one multi-page file that becomes the request's document.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/image/TiffG4.h"
#include "platform/render/BitmapRenderer.h"
#include "platform/vcl/NoDestructor.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/Stream.h"
#include "reports/core/Reportlog.h"
#include "reports/core/Reprequest.h"
#include "reports/core/Tifutil.h"
#include "shell/Libshell.h"

namespace qv::reports {

namespace {

const char* const kImageDescription = "Vantrel Corporation";
constexpr int kImageDpi = 200;

// The work name without its extension (the part after the last "." of the file name).
std::string workBase(const std::string& workName) {
    const size_t slash = workName.find_last_of('/');
    const size_t dot = workName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return workName;
    return workName.substr(0, dot);
}

std::string numbered(const std::string& stem, int k, const char* ext) {
    return stem + std::to_string(k) + ext;
}

// Removes every stem + k + ext in the stem's folder (k a page number, whatever gaps
// lie before it): a leftover page of any number would join the next conversion.
void removeNumbered(const std::string& stem, const char* ext) {
    const std::filesystem::path stemPath(stem);
    const std::string prefix = stemPath.filename().string(), suffix = ext;
    const std::filesystem::path folder = stemPath.has_parent_path() ? stemPath.parent_path() : ".";
    std::error_code ec;
    std::vector<std::filesystem::path> doomed;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (digits[0] != '0' && digits.find_first_not_of("0123456789") == std::string::npos)
            doomed.push_back(it->path());
    }
    for (const auto& p : doomed)
        std::filesystem::remove(p, ec);
}

std::vector<uint8_t> wholePageStream(platform::Stream* stream) {
    if (stream == nullptr) throw std::invalid_argument("no page stream");
    std::vector<uint8_t> bytes(static_cast<size_t>(stream->size()));
    stream->seek(0);
    bytes.resize(bytes.empty() ? 0 : stream->read(bytes.data(), bytes.size()));
    return bytes;
}

long long streamSize(platform::Stream* stream) {
    return stream ? static_cast<long long>(stream->size()) : 0;
}

// Credit-bureau bitmaps wait on disk between createCBRepBMPs and the next conversion;
// only the request that made them may take them up. A request is known by its address
// and what it carries, so a later request at a reused address is not taken for it.
struct WaitingBureauPages {
    std::string base;
    size_t fingerprint = 0;
};
std::map<const RepRequest*, WaitingBureauPages>& waitingBureauPages() {
    static platform::NoDestructor<std::map<const RepRequest*, WaitingBureauPages>> waiting;
    return *waiting;
}
size_t fingerprintOf(const RepRequest& r) {
    return std::hash<std::string>{}(r.getReportType() + '\x1F' + r.getTitle() + '\x1F' + r.getFileName() +
                                    '\x1F' + r.firstDataItem());
}

// Step 2's depth: a page keeps the colours it has at 4 bits per pixel. A page of fewer
// bits only has its palette set to them, which converts to any depth alike.
void atFourBits(platform::Bitmap& page) {
    if (page.bitsPerPixel() > 4) {
        page = page.convertedTo(4);
        return;
    }
    const std::vector<uint32_t> at = page.entriesAt(4), four = platform::Bitmap::defaultPalette(4);
    for (size_t i = 0; i < at.size() && i < page.palette().size(); ++i)
        page.palette()[i] = four[at[i]];
}

// Work files hold a page of a report: only this process reads them.
constexpr unsigned kWorkFileMode = 0600;

} // namespace

// The pages never wait on disk: each is drawn, made bilevel as our LZW page TIFF would
// read back, and coded as Group 4 into the document in memory, one after another, with buffers kept
// from page to page. The steps keep their names, lines and order; files appear only
// where someone else may take them up (the bureau pages of createCBRepBMPs, and the
// document itself when deleteWorkFiles is off).
void RepRequest::processTIFStream(platform::Stream* source, const std::string& workName, bool keepDocument) {
    qv::shell::TraceStream out;
    const std::string base = workBase(workName);
    const std::string bmpFileName = base + ".BMP";
    std::string reason; // why the document may come out empty, for the mini log
    auto note = [&](const std::string& why) {
        if (reason.empty()) reason = why;
    };

    // Pages of an earlier run with this base never join this one; bureau pages only
    // when this request made them.
    // Page TIFFs are cleared by number only up to page 1: a name such as base + "12.TIF"
    // may be the finished document of another request.
    removeNumbered(base, ".BMP");
    platform::removeFile(numbered(base, 1, ".TIF"));
    auto& waiting = waitingBureauPages();
    const auto mine = waiting.find(this);
    const bool ownBureauPages = mine != waiting.end() && mine->second.base == base &&
                                mine->second.fingerprint == fingerprintOf(*this);
    if (!ownBureauPages) removeNumbered(base + "CB", ".BMP");
    if (mine != waiting.end()) {
        // Bureau pages this conversion does not take up (made under another base) are
        // nobody's once it has run.
        if (!ownBureauPages) removeNumbered(mine->second.base + "CB", ".BMP");
        waiting.erase(mine);
    }

    // Step 1: the page stream read, and its pages up to the first that no bitmap can
    // hold taken as the report's pages.
    out << "Step 1: " << workName << std::endl;
    platform::BitmapRenderer renderer;
    renderer.dpi = kImageDpi;
    platform::Document document;
    size_t reportPages = 0;
    try {
        platform::removeFile(bmpFileName);
        if (platform::fileExists(bmpFileName))
            out << "*** QVReports.DLL: processTIFStream bmpFileName still exists:" << std::endl
                << "    bmpFileName=" << bmpFileName << std::endl;
        try {
            const std::vector<uint8_t> pages = wholePageStream(source);
            document = platform::readPageStream(pages.data(), pages.size());
            for (; reportPages < document.pages.size(); ++reportPages)
                renderer.checkPage(document.pages[reportPages], reportPages);
        } catch (const std::exception& e) {
            out << "*** QVReports.DLL: PrintRender Step 1 exception:" << std::endl
                << "    " << e.what() << std::endl
                << "    theStream->Size: " << streamSize(source) << std::endl;
            note(std::string("Step 1: ") + e.what());
            throw;
        }
    } catch (...) {
        out << "*** QVReports.DLL: processTIFStream Step 1 exception" << std::endl
            << "    bmpFileName=" << bmpFileName << std::endl;
        note("Step 1 failed");
    }

    // Step 2: the report's pages, counted.
    int pageCount = 0;
    out << "Step 2: " << std::flush;
    for (size_t k = 0; k < reportPages; ++k)
        out << "." << std::flush;
    pageCount = int(reportPages);
    out << std::endl;

    // Step 2b: waiting credit-bureau pages follow the report's pages.
    std::vector<platform::Bitmap> bureauPages;
    out << "Step 2b " << std::flush;
    try {
        for (int k = 1; platform::fileExists(numbered(base + "CB", k, ".BMP")); ++k) {
            out << "." << std::flush;
            const std::string name = numbered(base + "CB", k, ".BMP");
            platform::Bitmap bmp;
            if (!bmp.loadFromFile(name)) throw std::runtime_error("cannot load " + name);
            bureauPages.push_back(std::move(bmp));
            ++pageCount;
            platform::removeFile(name);
        }
    } catch (const std::exception& e) {
        out << "*** QVReports.DLL: processTIFStream Step 2b exception";
        note(std::string("Step 2b: ") + e.what());
    }
    out << std::endl;

    // Step 3: each page at 4 bits per pixel, made the bilevel page our LZW page TIFF would
    // read back as, given its tags, and coded as Group 4 after the pages before it.
    platform::TiffG4Pages gathered;
    out << "Step 3: " << pageCount << " Page" << (pageCount == 1 ? "" : "s") << std::flush;
    try {
        for (int p = 1; p <= pageCount; ++p) {
            out << " " << p << std::flush;
            const std::string tifName = numbered(base, p, ".TIF");
            const size_t index = size_t(p - 1);
            platform::Bitmap page = index < reportPages ? renderer.renderPage(document.pages[index], index)
                                                        : std::move(bureauPages[index - reportPages]);
            atFourBits(page);
            // The bilevel page our LZW page TIFF of it reads back as: coding and decoding
            // that TIFF would change nothing.
            platform::TiffG4 g4;
            try {
                g4.page = TIFUtil::bilevelPage(std::move(page));
            } catch (const std::exception&) {
                throw std::runtime_error("cannot make " + tifName);
            }
            g4.documentName = tifName;
            g4.imageDescription = kImageDescription;
            g4.dpiX = g4.dpiY = kImageDpi;
            if (!gathered.add(g4)) throw std::runtime_error(gathered.lastError);
        }
    } catch (const std::exception& e) {
        out << "*** QVReports.DLL: processTIFStream Step 3 exception";
        note(std::string("Step 3: ") + e.what());
    }
    out << std::endl;

    // Step 4: the pages were gathered as they were coded.
    out << "Step 4" << std::endl;

    // Step 5: the document takes the base's own name; on disk only when it stays there.
    out << "Step 5" << std::endl;
    const std::string tifMultiFileName = tifDocumentPath(workName);
    try {
        platform::removeFile(tifMultiFileName);
        if (gathered.pageCount() == 0) throw std::runtime_error("no page to gather into " + tifMultiFileName);
        if (!deleteWorkFiles || keepDocument) {
            platform::FileStream file(tifMultiFileName, platform::FileStream::Mode::Create, kWorkFileMode);
            file.write(gathered.bytes().data(), gathered.bytes().size());
        }
    } catch (const std::exception& e) {
        // A file cut short (a full disk) is no document.
        platform::removeFile(tifMultiFileName);
        out << "*** QVReports.DLL: processTIFStream Step 5 exception" << std::endl;
        note(pageCount == 0 ? std::string("no page") : std::string("Step 5: ") + e.what());
    }

    // Step 6: the document.
    out << "Step 6" << std::endl;
    auto result = std::make_unique<platform::MemoryStream>();
    platform::MemoryStream* outStream = result.get();
    holdOwnStream(std::move(result));
    if (gathered.pageCount() == 0) {
        const std::string message = "cannot read " + tifMultiFileName;
        out << "Step 6: tifMultiFileName does not exist" << std::endl
            << "        " << tifMultiFileName << std::endl
            << "*** QVReports.DLL: LoadFromFile Step 6 exception:" << std::endl
            << "    " << message << std::endl
            << "    outStream->Size: 0" << std::endl
            << "    tifMultiFileName: " << tifMultiFileName << std::endl
            << "*** QVReports.DLL: processTIFStream Step 6 exception" << std::endl;
        note("Step 6: " + message);
    } else {
        outStream->bytes() = gathered.release();
    }
    if (outStream->size() == 0) logException("processTIFStream", reason.empty() ? "no page" : reason, "");
}

std::string RepRequest::tifDocumentPath(const std::string& workName) {
    return workBase(workName) + ".TIF";
}

void RepRequest::createCBRepBMPs(platform::Stream* source) {
    qv::shell::TraceStream out;
    out << "Create CB Report .BMPs" << std::endl;
    const std::string base = workBase(platform::dllFolder() + fileName);
    const std::string bmpFileName = base + "CB.BMP";
    // Bureau pages left by an earlier request are not this request's pages.
    removeNumbered(base + "CB", ".BMP");
    platform::removeFile(bmpFileName);
    if (platform::fileExists(bmpFileName))
        out << "*** QVReports.DLL: createCBRepBMPs bmpFileName still exists:" << std::endl
            << "    bmpFileName=" << bmpFileName << std::endl;
    try {
        const std::vector<uint8_t> pages = wholePageStream(source);
        platform::BitmapRenderer renderer;
        renderer.dpi = kImageDpi;
        renderer.fileMode = kWorkFileMode;
        renderer.renderToFiles(pages.data(), pages.size(), bmpFileName);
    } catch (const std::exception& e) {
        out << "*** QVReports.DLL: ptStepCBRep exception:" << std::endl
            << "    " << e.what() << std::endl
            << "    repStream->Size: " << streamSize(source) << std::endl
            << "    bmpFileName=" << bmpFileName << std::endl
            << "*** QVReports.DLL: createCBRepBMPs PrintRender exception" << std::endl;
    }
    waitingBureauPages()[this] = {base, fingerprintOf(*this)};
    out << "Create CB Report .BMPs: done" << std::endl;
}

void RepRequest::removeCBRepBMPs() {
    auto& waiting = waitingBureauPages();
    const auto mine = waiting.find(this);
    if (mine == waiting.end()) return;
    removeNumbered(mine->second.base + "CB", ".BMP");
    waiting.erase(mine);
}

} // namespace qv::reports
