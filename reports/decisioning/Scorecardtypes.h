#pragma once
// The score-card report types the decisioning folder prints.
#include <span>

#include "reports/core/Reportdispatch.h"

std::span<const ReportRow> scorecardReportTypes();
