// Drives the service protocol's two readers (the server's for requests, the client's
// for responses) with arbitrary bytes. Besides memory errors it checks that nothing
// read is longer than the input or its line limit, that the data length matches the
// data kept, and that a message read back from its own framing is the same message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "service/Xqvrequest.h"
#include "service/Xqvresponse.h"
#include "service/Xqvwire.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool sameRequest(const XQVRequest& a, const XQVRequest& b) {
    return a.opCode == b.opCode && a.params.items == b.params.items && a.dataLength == b.dataLength &&
           a.data == b.data && a.fileName1 == b.fileName1 && a.fileName2 == b.fileName2;
}

bool sameResponse(const XQVResponse& a, const XQVResponse& b) {
    return a.resultCode == b.resultCode && a.resultLines == b.resultLines && a.dataLength == b.dataLength &&
           a.data == b.data && a.fileName1 == b.fileName1 && a.fileName2 == b.fileName2 &&
           a.hasFileName == b.hasFileName;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    XQVRequest q;
    xqvParseRequest(bytes, q);
    size_t total = q.opCode.size() + q.data.size() + q.fileName1.size() + q.fileName2.size();
    for (const auto& p : q.params.items)
        total += p.size();
    check(total <= size);
    check(q.opCode.size() <= xqvOpCodeLimit && q.fileName1.size() <= xqvFileNameLimit &&
          q.fileName2.size() <= xqvFileNameLimit);
    check(q.dataLength >= 0 && static_cast<size_t>(q.dataLength) == q.data.size());
    check(q.fileName1.empty() ? q.fileName2.empty() : true);
    XQVRequest q2;
    xqvParseRequest(xqvFrameRequest(q), q2);
    check(sameRequest(q, q2));

    XQVResponse r;
    uint32_t rest = 0;
    xqvParseResponse(bytes, r, &rest);
    total = r.data.size() + r.fileName1.size() + r.fileName2.size();
    for (const auto& l : r.resultLines)
        total += l.size();
    check(total <= size && rest <= size);
    check(r.dataLength >= 0 && static_cast<size_t>(r.dataLength) == r.data.size());
    check(r.hasFileName == !r.fileName1.empty());
    XQVResponse r2;
    xqvParseResponse(xqvFrameResponse(r), r2);
    check(sameResponse(r, r2));
    return 0;
}
