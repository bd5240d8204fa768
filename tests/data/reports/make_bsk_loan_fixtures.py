#!/usr/bin/env python3
"""Writes the fixtures of the loan sections of the version-5 summary sheet (run from any folder).

PrintBSK_loan_full.txt: two borrowers, two collateral items, HMDA data with long race texts,
an installment loan's payment data with fees, premiums paid in cash, disbursements, a type "4"
schedule and the credit insurance block. The payment type is longer than one character, so
there are no Fees and Charges and no Initial Disbursements; CRA and HMDA are both flagged, so
there is no CRA section.

PrintBSK_loan_long.txt: one borrower, 80 collateral items, CRA data, no payment data, 80 fees
and three disbursements: the collateral list and the fee list each run on to a further page.

The object strings use the separator bytes FS GS (map), RS US (list), ENQ (items), CAN
(key/value), written as they are.
"""
from objecttext import lst, mp, write


def sheet(classification, **lists):
    body = {"bankName": "First Prairie Savings Bank", "classificationData": mp(classification)}
    body.update({k: lst([mp(m) for m in v]) for k, v in lists.items()})
    return "<>BoardingDataSheet<>" + mp(body)


def borrower(kind, first, middle, last, cif, **extra):
    b = {"atBwrTypD": kind, "atFName": first, "atMName": middle, "atLName": last, "atCIF": cif,
         "atSSN": "123-45-6789", "atMthrMdnNm": "Lowe", "atStrNum": "12", "atStrPreDirD": "N",
         "atStrName": "Elm", "atStrSuffixD": "St", "atCity": "Macon", "atStD": "GA", "atZip": "31201",
         "atZipPlus": "0042", "atPh": "478-555-0100", "atPhExt": "12", "atTimeAddrYr": "3",
         "atTimeAddrMo": "4", "atMailAddr": "PO Box 9", "atMailCity": "Macon", "atMailStD": "GA",
         "atMailZip": "31202", "atBirthDt": "01/02/1970", "atCBPIN": "1234567", "atEmp": "Acme Mills",
         "atEmpCity": "Macon", "atEmpStD": "GA", "atEmpPh": "478-555-0199", "atTimeEmpYr": "10",
         "atPos": "Foreman", "atSalary": "52,000", "atSalaryPrdD": "Annual", "atOTBonus": "1,200",
         "atOTBonusPrdD": "Annual", "atOthInc": "300", "atOthIncPrdD": "Monthly", "atRel": "Ann Doe",
         "atRelCity": "Perry", "atRelation": "Sister", "atSpouseC": "true", "atCheckC": "Y",
         "atOurSaveC": "false", "atFrdName": "Bob Roe", "atFrdPh": "478-555-0123", "atResStatD": "Own"}
    b.update(extra)
    return b


LOAN = {"version": "5", "anRefId": "A-2041", "anLoanNum": "770012", "anLoanDt": "05/01/2024",
        "anDueDt": "05/01/2029", "anTtlFinAmt": "12,345.60", "anPrmClCdD": "AUTO", "anLoanOffNum": "17",
        "anLoanOff": "Pat Quinn", "prdDesc": "New Auto 60", "anPrdCatTypD": "Retail", "anLoanPur": "Car",
        "anNwReq": "$12,000", "anReqD": "Renewal", "anOldReq": "2500", "anLnNum": "660001",
        "anCBD": "Equifax", "anAmtReq": "12,000.00", "anAppBrD": "12", "brName": "Main", "brPhone": "555-0100",
        "!EmpLoan": "T", "anAppDt": "04/28/2024", "anAppH": "10:15", "rgID": "3", "rgName": "Central",
        "!RegOLoan": "false", "prdType": "Installment", "anProSvcC": "yes", "anLoanPurCdD": "Consumer",
        "anRestrDbtC": "", "!LargeLine": "1", "anColOffD": "Lee", "anBuyRate": "1234.5", "anSlrD": "88",
        "dlName": "Best Autos", "anAutoPmtC": "true", "anAutoRtNum": "061000104", "anDepTypD": "Checking",
        "anDepAcct": "1234"}

FULL = dict(LOAN)
FULL.update({
    "hmAppC": "true", "craAppC": "true", "hmTypD": "Conventional", "hmAnPurpD": "Home purchase",
    "hmActDt": "05/01/2024", "hmRqAmt": "125", "hmActTknD": "Originated", "hmAnnInc": "64",
    "hmAddr": "12 Elm St", "hmCity": "Macon", "hmStD": "GA", "hmZip": "31201", "hmZipPlus": "0042",
    "hmPreAppD": "Not requested", "hmHOEPAD": "No", "hmPropTypD": "One to four", "hmLienStatD": "First",
    "hmRtSprd": "1.25", "hmMSA": "31420", "hmCntyCd": "021", "hmOwnOccD": "Owner", "hmStCd": "13",
    "hmCensusTr": "0104.00", "hmAtGdrD": "Female", "hmAtEthD": "Not Hispanic",
    "hmAtRcD": "American Indian or Alaska Native", "hmAtRc2D": "Asian Indian and Other Asian",
    "hmAtRc3D": "Black or African American", "hmAtRc4D": "Native Hawaiian or Other Pacific Islander",
    "hmAtRc5D": "White", "hmCoatGdrD": "Male", "hmCoatEthD": "Hispanic", "hmCoatRc3D": "White",
    "hmPurchTypD": "Not sold",
    "anPmtTypD": "Installment", "prdPricingType": "Fixed", "anLoanAmt": "12,000", "anCLifeInsD": "Joint",
    "anAHInsD": "Single", "anCLifeInsLPrm": "12.50", "anCLifeInsDPrm": "0.00", "anAHInsPrm": "40",
    "anInsPrmPdCshC": "true", "anTtlInt": "1850.25", "anTtlPmt": "14,195.85", "anPmtTypR": "4",
    "anIntNumPmt": "6", "anMinIntPmt": "120.5", "anMaxIntPmt": "130", "anIntPmtPrdD": "Quarterly",
    "anInt1stPmtDt": "06/01/2024", "anNumPmt": "60", "anPmtAmt": "236.6", "anPmtPrdD": "Monthly",
    "an1stPmtDt": "06/02/2024", "anBalloonPmt": "1500", "anIntAccD": "Actual/365", "anDisbDt": "05/02/2024",
    "anAmortPrd": "60", "anIntRate": "7.25", "anInsSt": "GA", "anInsCov": "Gross", "anCoatInsPrty": "Brian Roe",
    "anCLifeInsLEndDt": "05/01/2029", "anAHInsEndDt": "05/03/2029"})

write("PrintBSK_loan_full.txt", sheet(
    FULL,
    borrowers=[borrower("Borrower", "Alice", "M", "Abbott", "C-100"),
               borrower("Co-Borrower", "Brian", "", "Roe", "C-200", atSuffixD="Jr", atZipPlus="",
                        atRel="", atRelAddr="1 Oak", atSpouseC="")],
    collateral=[{"clType": "Vehicle", "clDesc": "2022 Ford F-150", "clRegSt": "GA", "clVal": "$30,000",
                 "clPurch": "Y", "clCd": "41", "clXPlgLnNum": "660001"},
                {"clType": "Savings", "clDesc": "Share 01", "clVal": "1,500.25", "clPurch": "N"}],
    fees=[{"anFeeDesc": "Documentation fee", "anFeeFinC": "true", "anFeeAct": "100"},
          {"anFeeDesc": "Title fee", "anFeeFinC": "TRUE", "anFeeAct": "1,000.50"},
          {"anFeeDesc": "Recording fee", "anFeeFinC": "false", "anFeeAct": "abc"}],
    disbursements=[{"dsbType": "Transfer", "dsbAcctTypD": "DDA", "dsbAtName": "Credit Union",
                    "dsbAcctNum": "A-77", "dsbAcctHldr": "Alice Abbott", "dsbAmt": "1,000"},
                   {"dsbType": "Check", "dsbName": "Best Autos", "dsbCkNum": "5501", "dsbAmt": "11000.5"}]))

LONG = dict(LOAN)
LONG.update({"anPmtTypD": "", "craLnTypD": "Small business", "craGrAnnRvD": "Under $1 million",
             "craLnNum": "770012", "craAffD": "None", "craLnAmt": "125000", "craAddr": "9 Mill Rd",
             "craActTknD": "Originated", "craCity": "Macon", "craActDt": "05/01/2024", "craStD": "GA",
             "craMSA": "31420", "craZip": "31201", "craStCd": "13", "craCntyCd": "021",
             "craCensusTr": "0104.00", "craInc": "64"})

# Values 100.00 apart from 1,000.00: item k (from 1) is worth 900 + 100 k.
write("PrintBSK_loan_long.txt", sheet(
    LONG,
    borrowers=[borrower("Borrower", "Alice", "M", "Abbott", "C-100")],
    collateral=[{"clType": "Vehicle", "clDesc": "Item %02d" % k, "clVal": "%d" % (900 + 100 * k)}
                for k in range(1, 81)],
    fees=[{"anFeeDesc": "Fee %02d" % k, "anFeeFinC": "true" if k % 2 else "false", "anFeeAct": "%d.25" % k}
          for k in range(1, 81)],
    disbursements=[{"dsbType": "Check", "dsbName": "Ann Doe", "dsbCkNum": "101", "dsbAmt": "1,234.5"},
                   {"dsbType": "Transfer", "dsbAtName": "Credit Union", "dsbAtAcctNum": "S-9",
                    "dsbAmt": "100"},
                   {"dsbAcctTypD": "DDA", "dsbAcctHldr": "Brian Roe", "dsbAmt": ""}]))
