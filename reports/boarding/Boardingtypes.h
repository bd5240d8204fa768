#pragma once
// The report types the boarding folder prints.
#include <span>

#include "reports/core/Reportdispatch.h"

namespace qv::reports {

std::span<const ReportRow> boardingReportTypes();

} // namespace qv::reports
