#pragma once
// The report types the status folder prints.
#include <span>

#include "reports/core/Reportdispatch.h"

std::span<const ReportRow> statusReportTypes();
