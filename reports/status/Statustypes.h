#pragma once
// The report types the status folder prints.
#include <span>

#include "reports/core/Reportdispatch.h"

namespace qv::reports {

std::span<const ReportRow> statusReportTypes();

} // namespace qv::reports
