#pragma once
// What the standard boarding sheet and the version-5 customer sheet print alike: the
// disbursement descriptions, the upper-cased headings and the initial disbursements block.
#include <functional>
#include <string>

#include "platform/page/PageWriter.h"
#include "xlib/Reputil.h"
#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

namespace qv::reports::boarding {

// Letters a-z upper-cased; every other byte kept.
std::string upperAscii(std::string text);

// A borrower's street line: number, street parts, PO box, rural route, box and second line,
// each part that is set after one blank (or its label).
std::string streetText(const XMap& borrower, const RepUtil& formatter);

// A disbursement's description: the type, then each further part that is set. The
// forwarding account ("dsbAtName", "dsbAtAcctNum") shows on the initial disbursements only.
std::string disbursementText(const XMap& item, bool withForwarding);

// The collateral table from 0.3 in: the two heading rows, then a bold row per item, each
// row with its line step; `afterRow` (when set) runs after each row. Returns the items'
// total value. The ruled bold total is the caller's to print (with its line step).
double printCollateralRows(platform::PageWriter& report, const XVector& collateral, const RepUtil& formatter,
                           const std::function<void()>& lineStep,
                           const std::function<void(const XMap&)>& afterRow = {});
void printCollateralTotal(platform::PageWriter& report, const RepUtil& formatter, double total);

// The initial disbursements from the row under the section bar: a line of the bare grid,
// a bold row per disbursement (its description and amount), then the ruled bold total
// and two line steps. `left` is the grid's first stop; `lineStep` the sheet's line step
// with its page flow.
void printInitialDisbursementRows(platform::PageWriter& report, double left, const XVector& disbursements,
                                  const RepUtil& formatter, const std::function<void()>& lineStep);

} // namespace qv::reports::boarding
