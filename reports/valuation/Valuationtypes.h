#pragma once
// The report types the valuation folder prints.
#include <span>

#include "reports/core/Reportdispatch.h"

std::span<const ReportRow> valuationReportTypes();
