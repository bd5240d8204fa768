#pragma once
// The report types the register folder prints.
#include <span>

#include "reports/core/Reportdispatch.h"

std::span<const ReportRow> registerReportTypes();
