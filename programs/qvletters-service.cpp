// The letters service as a console program (see service/Serviceprogram.h).
#include <string>
#include <vector>

#include "service/ServiceHost.h"
#include "service/Serviceprogram.h"
#include "service/letters/Qvletters1.h"

// Runs the letters service as a console program. The program description binds each request to
// qvLettersProcessRequest with the host that runServiceProgram supplies, and runServiceProgram
// gets every argument after the program name and gives the exit code.
int main(int argc, char** argv) {
    ServiceProgram program;
    program.flavour = ServiceFlavour::Letters;
    program.programName = "qvletters-service";
    program.version = QV_SERVICE_VERSION;
    program.makeProcessor = [](ServiceHost& host) -> XQVRequestProcessor {
        return [&host](XQVRequest& request) { return qvLettersProcessRequest(host, request); };
    };
    return runServiceProgram(program, std::vector<std::string>(argv + 1, argv + argc));
}
