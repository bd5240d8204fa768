#pragma once
// The report types of the management rule set and the loan minutes.
#include <span>

#include "reports/core/Reportdispatch.h"

namespace qv::reports {

std::span<const ReportRow> minutesReportTypes();

} // namespace qv::reports
