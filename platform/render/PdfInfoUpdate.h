#pragma once
// The document information of a finished PDF, replaced by a standard
// incremental update: a new version of the Info object, an xref section for it
// and a trailer that points back (/Prev) to the original one. Used because cairo
// writes a Producer of its own that cannot be changed.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/PdfRenderer.h"
#include "platform/vcl/Clock.h"

namespace platform {

class PdfInfoUpdate {
public:
    // `tail`: the last bytes of the PDF (its trailer, startxref and %%EOF);
    // `pdfSize`: the PDF's length in bytes. Returns the bytes to append. Throws
    // std::runtime_error when the tail holds no trailer it can read.
    static std::string build(std::string_view tail, uint64_t pdfSize, const PdfDocumentInfo& info,
                             const DateTime& created);
    // A Windows-1252 text as a PDF literal string, brackets included:
    // PDFDocEncoding when every character has a code there, else UTF-16BE with
    // its byte-order mark.
    static std::string textString(std::string_view cp1252);
    // How many bytes of a PDF's end build() needs to see.
    static constexpr size_t kTailSize = 2048;
};

} // namespace platform
