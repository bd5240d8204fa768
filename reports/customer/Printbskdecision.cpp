// The officer comments and the decision sections of the summary sheet.
#include "reports/customer/Printbsk.h"

namespace qv::reports {

void PrintBSK::printOfficerComments() {}

void PrintBSK::printOrlenFinancialSummary() {}

void PrintBSK::printOrlenCreditSummary() {}

void PrintBSK::printOrlenDebtRecap() {}

void PrintBSK::printOrlenCurSysRecDecision() {}

void PrintBSK::printOrlenDecisionDetails() {}

void PrintBSK::printOrlenComments() {}

void PrintBSK::printOrlenCrossSellProducts() {}

void PrintBSK::printOrlenSelBureauScore() {}

void PrintBSK::printOrlenCreditBureauScore() {}

void PrintBSK::printOrlenLiquidCreditCBData() {}

} // namespace qv::reports
