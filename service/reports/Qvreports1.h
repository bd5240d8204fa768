#pragma once
// The operation dispatcher of the reports service: the report operations print one
// report into the output folder through the report classes' print-to-file entries,
// then hand the file to a printer and the viewer when asked; the setup, information,
// registration and shutdown operations are the framework's (service/Xqvdispatch.h).
#include <memory>
#include <span>

#include "service/Xqvdispatch.h"

class ServiceHost;

// The reports service's own operations, in the order they are compared.
std::span<const XQVOperation> qvReportsOperations();

// processRequest of the reports service: never returns null.
std::unique_ptr<XQVResponse> qvReportsProcessRequest(ServiceHost& host, XQVRequest& request);
