#pragma once
// Fixed texts of the boarding data sheet that belong to one customer bank.
#include <string_view>

namespace qv::reports {

namespace boardingtexts {

// Sheets of this bank (the name contained anywhere in the bank name, case as written)
// carry its customer audit checklists.
inline constexpr std::string_view kAuditBank = "Halvern Bank";
// Where the documents marked "fax" on those checklists are sent; both note lines use it.
inline constexpr std::string_view kAuditFaxNumber = "(555) 010-4477";

} // namespace boardingtexts

} // namespace qv::reports
