#pragma once
// The report types the register folder prints.
#include <span>

#include "reports/core/Reportdispatch.h"

namespace qv::reports {

std::span<const ReportRow> registerReportTypes();

} // namespace qv::reports
