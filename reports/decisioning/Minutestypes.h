#pragma once
// The report types of the management rule set and the loan minutes.
#include <span>

#include "reports/core/Reportdispatch.h"

std::span<const ReportRow> minutesReportTypes();
