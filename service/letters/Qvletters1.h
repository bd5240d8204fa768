#pragma once
// The operation dispatcher of the letters service: the letter operations queue a
// request in the print queue or print it at once into the output folder through the
// letter engine's service print; the general setup is the letters service's own; the
// information, setup, registration and shutdown operations are the framework's
// (service/Xqvdispatch.h).
#include <memory>
#include <span>

#include "service/Xqvdispatch.h"

class ServiceHost;

// The letters service's own operations, in the order they are compared.
std::span<const XQVOperation> qvLettersOperations();

// processRequest of the letters service: never returns null.
std::unique_ptr<XQVResponse> qvLettersProcessRequest(ServiceHost& host, XQVRequest& request);
