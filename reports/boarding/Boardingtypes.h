#pragma once
// The report types the boarding folder prints.
#include <span>

#include "reports/core/Reportdispatch.h"

std::span<const ReportRow> boardingReportTypes();
