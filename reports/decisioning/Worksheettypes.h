#pragma once
// The report types of the Underwriter's Worksheet.
#include <span>

#include "reports/core/Reportdispatch.h"

std::span<const ReportRow> worksheetReportTypes();
