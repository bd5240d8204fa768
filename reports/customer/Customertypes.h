#pragma once
// The report types the customer folder prints.
#include <span>

#include "reports/core/Reportdispatch.h"

std::span<const ReportRow> customerReportTypes();
