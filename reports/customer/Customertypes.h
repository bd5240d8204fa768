#pragma once
// The report types the customer folder prints.
#include <span>

#include "reports/core/Reportdispatch.h"

namespace qv::reports {

std::span<const ReportRow> customerReportTypes();

} // namespace qv::reports
