#pragma once
// The report types the valuation folder prints.
#include <span>

#include "reports/core/Reportdispatch.h"

namespace qv::reports {

std::span<const ReportRow> valuationReportTypes();

} // namespace qv::reports
