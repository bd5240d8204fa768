#pragma once
// The score-card report types the decisioning folder prints.
#include <span>

#include "reports/core/Reportdispatch.h"

namespace qv::reports {

std::span<const ReportRow> scorecardReportTypes();

} // namespace qv::reports
