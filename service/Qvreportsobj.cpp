#include "service/Qvreportsobj.h"

#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "service/Xappobj.h"

bool QVReportsObj::setOutputDir(const std::string& folder) {
    const std::string f = platform::toPosixSeparators(folder);
    if (!XAppObj::isUsableFolder(f)) {
        if (app != nullptr)
            app->logError("OutputDir kept, not an existing absolute folder: " + platform::dataExcerpt(f));
        return true;
    }
    outputDir = f;
    return true;
}
