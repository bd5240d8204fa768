// The letters service as a console program (see service/Serviceprogram.h). It answers
// the framework's operations; the letters operations come with the letters dispatcher.
#include <string>
#include <vector>

#include "service/ServiceHost.h"
#include "service/Serviceprogram.h"
#include "service/Xqvdispatch.h"

int main(int argc, char** argv) {
    ServiceProgram program;
    program.flavour = ServiceFlavour::Letters;
    program.programName = "qvletters-service";
    program.version = QV_SERVICE_VERSION;
    program.makeProcessor = [](ServiceHost& host) -> XQVRequestProcessor {
        return [&host](XQVRequest& request) { return xqvProcessRequest(host, request, {}); };
    };
    return runServiceProgram(program, std::vector<std::string>(argv + 1, argv + argc));
}
