#pragma once
// PrintTest: the one-page test report of the report service. It shows the request's
// title and output file name under a fixed greeting, with the "Printed: " stamp at the
// foot, and writes the page writer's own page stream into the output folder: no PDF
// or TIFF conversion follows, whatever the file name's extension says.
#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintTest {
public:
    PrintTest() = default;

    // Writes the page into the request's output folder under its file name. Without an
    // output folder (no report service), or for a file name holding "/", "\" or "..", one
    // log line and nothing written. Other failures pass to the caller.
    void printTestReport(RepRequest* request);
    // The page writer's handler.
    void rfPrintTest(platform::PageWriter& report);
    // Ends the line; starts a page when the line fell below the bottom margin.
    void newLine();

private:
    RepUtil formatter;
    RepRequest* request = nullptr;
    platform::PageWriter* report = nullptr;
};

} // namespace qv::reports
