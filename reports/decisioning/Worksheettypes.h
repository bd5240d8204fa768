#pragma once
// The report types of the Underwriter's Worksheet.
#include <span>

#include "reports/core/Reportdispatch.h"

namespace qv::reports {

std::span<const ReportRow> worksheetReportTypes();

} // namespace qv::reports
