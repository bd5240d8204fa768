#pragma once
// A report service for the print-to-file tests: its output folder and application log,
// installed for one scope.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/ServiceContext.h"

namespace qvtest {

class FolderContext final : public ServiceContext {
public:
    explicit FolderContext(std::string folder) : folder_(std::move(folder)) {}
    std::vector<std::string> lines;
    std::string outputFolder() const override { return folder_; }
    std::string templateFolder() const override { return folder_; }
    void appLog(std::string_view line) override { lines.emplace_back(line); }

private:
    std::string folder_;
};

struct ContextScope {
    explicit ContextScope(ServiceContext* ctx) { setServiceContext(ctx); }
    ~ContextScope() { setServiceContext(nullptr); }
};

} // namespace qvtest
