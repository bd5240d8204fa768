// The loan sections of the summary sheet.
#include "reports/customer/Printbsk.h"

namespace qv::reports {

void PrintBSK::printCustomerDataSummary() {}

void PrintBSK::printTransactionSummary() {}

void PrintBSK::printClassificationData() {}

void PrintBSK::printCollateralSummary() {}

void PrintBSK::printHMDAData() {}

void PrintBSK::printCRAData() {}

void PrintBSK::printPaymentData() {}

void PrintBSK::printFeesAndCharges() {}

void PrintBSK::printInitialDisbursements() {}

} // namespace qv::reports
