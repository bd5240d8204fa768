#pragma once
// The operation dispatcher of a service: takes one request, runs the operation its
// operation code names and returns a new response. Every call is logged the same way
// (start, optional request file and detail lines, result, elapsed time) and counted.
// The operations every service shares (information, setup, registration, shutdown)
// are here; a service adds its own table in front of them.
#include <memory>
#include <span>
#include <string>

#include "service/Xqvrequest.h"
#include "service/Xqvresponse.h"

class ServiceHost;

// One operation: its code, compared exactly and case-sensitively with the whole
// operation code, and what it does.
struct XQVOperation {
    const char* opCode;
    void (*run)(ServiceHost& host, const XQVRequest& request, XQVResponse& response);
};

// The operations every service answers.
std::span<const XQVOperation> xqvCommonOperations();

// Saves the settings store to its own file (quietly; a failure is an error line).
void xqvSaveStore(ServiceHost& host);

// Result code 13: a printing operation's document is not in the output folder (the
// client must not take it for printed). The answer's first line says so; `reason`,
// when given, follows as a second line.
inline constexpr int kXqvNotWritten = 13;
void xqvAnswerNotWritten(XQVResponse& response, const std::string& reason = "");
// A document name from the wire must name a file of the output folder: a bare name,
// without a folder, ".." or a control byte (below 32, or 127). Otherwise the request is
// answered 13 with the reason and logged as an error line, and the result is false.
bool xqvDocumentNameUsable(ServiceHost& host, const XQVRequest& request, const std::string& name,
                           XQVResponse& response);

// Parameter `index` of the request, or the empty text when it has fewer.
const std::string& xqvParam(const XQVRequest& request, size_t index);

// Runs the request on the host: the service's own operations first, then the common
// ones; an unknown code gives result code 1. Never returns null. The host's current
// request is set for the call and cleared at its end; the request count grows by one
// whatever happens.
std::unique_ptr<XQVResponse> xqvProcessRequest(ServiceHost& host, XQVRequest& request,
                                               std::span<const XQVOperation> serviceOperations);
