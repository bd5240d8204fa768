#pragma once
namespace qv::reports {

// Outside names the customer sheets print, kept in one place.

namespace customertext {

// The outside tax service the HELOC boarding checklist asks about ("Report Ln to ...?").
inline constexpr const char* kTaxServiceName = "Tax Service";

} // namespace customertext

} // namespace qv::reports
