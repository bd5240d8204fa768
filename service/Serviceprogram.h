#pragma once
// The console program of a service: reads the host's settings, applies the command
// line over them, listens, serves in the foreground and stops cleanly on the Shutdown
// operation, SIGTERM or SIGINT (listener closed, connection threads joined, log
// closed, exit code 0).
#include <functional>
#include <string>
#include <vector>

#include "service/ServiceDescription.h"
#include "service/Xqvserverthread.h"

class ServiceHost;

struct ServiceProgram {
    ServiceFlavour flavour = ServiceFlavour::Reports;
    std::string programName; // "qvreports-service"
    std::string version;
    // The service's dispatcher for a host.
    std::function<XQVRequestProcessor(ServiceHost&)> makeProcessor;
};

// Runs the program; returns its exit code (0 after a clean stop, 1 when it cannot
// listen, 2 for a bad command line or a missing port).
int runServiceProgram(const ServiceProgram& program, const std::vector<std::string>& args);
