#!/usr/bin/env python3
"""Writes the object-string fixtures of the reports (run from any folder).

An object string is a class tag followed by a map text; lists and maps use the
separator bytes FS GS (map), RS US (list), ENQ (items), CAN (key/value). The files
hold those bytes as they are, so a host can pass a file's content unchanged as the
report data.
"""
from objecttext import FS, GS, lst, mp, obj, write


SURNAMES = ["Abbott", "Brennan", "Castillo", "Dunmore", "Ellison", "Farrow", "Garrity", "Hollis", "Iverson",
            "Jasper", "Kowalczyk", "Lindqvist", "Moreau", "Nakamura", "Okafor", "Pellegrino", "Quintero",
            "Rasmussen", "Sorensen", "Thibodeaux"]
FIRSTS = ["Alice", "Brian", "Carmen", "Derek", "Elena", "Frank", "Grace", "Hector", "Irene", "James", "Karen",
          "Luis", "Maria", "Nathan", "Olivia", "Paul", "Quinn", "Rosa", "Samuel", "Tina"]
PRODUCTS = ["Auto", "Credit card", "Home Equity", "Personal", "Boat"]
BRANCHES = ["12", "7", "31", "105"]
STATUSES = ["Data entry", "Underwriting", "Credit Report", "Review", "Verification"]


def status_rows(n, with_score=False, business=False):
    rows = {k: [] for k in ["branch", "productType", "appId", "lName", "fName", "amt", "date", "appEnt",
                            "statChgDate", "status"]}
    if with_score:
        rows["score"] = []
    for i in range(n):
        rows["branch"].append(BRANCHES[i % len(BRANCHES)])
        rows["productType"].append(PRODUCTS[i % len(PRODUCTS)])
        rows["appId"].append(str(4100 + i))
        if business:
            rows["lName"].append(SURNAMES[i % 20] + " Supply Co.")
            rows["fName"].append("")
        else:
            rows["lName"].append(SURNAMES[i % 20])
            rows["fName"].append(FIRSTS[(i * 7) % 20])
        # Amounts 1,000.50 apart from 2,500.25: the totals are easy to check by hand.
        rows["amt"].append("%.2f" % (2500.25 + 1000.50 * i))
        rows["date"].append("03/%02d/2024" % (1 + i % 28))
        rows["appEnt"].append("02/%02d/2024" % (1 + i % 28))
        rows["statChgDate"].append("03/%02d/2024" % (2 + i % 27))
        rows["status"].append(STATUSES[i % len(STATUSES)])
        if with_score:
            rows["score"].append(str(600 + (i * 37) % 200))
    return rows


def status(tag, n, texts, with_score=False, business=False):
    base = {"bankName": "First Prairie Savings Bank", "startDate": "03/01/2024", "endDate": "03/31/2024",
            "sortBy": "Branch", "reportRegion": "Central Region", "product": "Consumer Loans", "mode": "c"}
    base.update(texts)
    return obj(tag, base, status_rows(n, with_score, business))


write("PrintNewApps.txt", status("AppStatusData", 8, {}))
write("PrintLoansInProcess.txt", status("AppStatusData", 60, {"sortBy": "Application ID"}))
write("PrintLoansApproved.txt", status("AppStatusDataWithScore", 10, {}, with_score=True))
write("PrintLoansBooked.txt", status("AppStatusData", 6, {"mode": "b", "product": ""}, business=True))
write("PrintLoansDenied.txt", status("AppStatusDataWithScore", 45, {"reportRegion": ""}, with_score=True))

USERS = ["BKS", "DLW", "MTR", "RPJ"]
DECISIONS = ["Approved", "Declined", "Conditioned", "Approved with conditions", "Denied"]
REASONS = ["Good Liquidity", "Branch Override", "Length of employment", "Strong collateral", "Long relationship"]


def override(n):
    rows = {k: [] for k in ["branch", "productType", "appId", "lName", "fName", "amt", "date", "appEnt",
                            "decision", "status", "reason", "userId", "score"]}
    for i in range(n):
        rows["branch"].append(BRANCHES[i % len(BRANCHES)])
        rows["productType"].append(PRODUCTS[i % len(PRODUCTS)])
        rows["appId"].append(str(5200 + i))
        rows["lName"].append(SURNAMES[i % 20])
        rows["fName"].append(FIRSTS[(i * 3) % 20])
        rows["amt"].append("%.2f" % (1200.10 * (i + 1)))
        rows["date"].append("04/%02d/2024" % (1 + i % 28))
        rows["appEnt"].append("03/%02d/2024" % (1 + i % 28))
        rows["decision"].append(DECISIONS[i % len(DECISIONS)])
        rows["status"].append(STATUSES[i % len(STATUSES)])
        rows["reason"].append(REASONS[i % len(REASONS)])
        rows["userId"].append(USERS[i % len(USERS)])
        rows["score"].append(str(480 + (i * 29) % 250))
    return rows


write("PrintOverride.txt",
      obj("OverrideData", {"bankName": "First Prairie Savings Bank", "startDate": "04/01/2024",
                           "endDate": "04/30/2024", "sortBy": "User ID", "reportRegion": "Central Region",
                           "mode": "c"}, override(40)))

BUCKETS = ["0-5", "6-10", "11-15", "16-30", "31-60", "61-90", "91-180", "Over 180"]


def summary(buckets):
    cols = ["incomplete", "imported", "verify", "decline", "approve", "review", "finalReview", "close", "fund",
            "book", "file"]
    rows = {"days": list(buckets) + ["Total"]}
    totals = [0] * len(cols)
    row_totals = []
    for c in cols:
        rows[c] = []
    for b in range(len(buckets)):
        s = 0
        for k, c in enumerate(cols):
            v = (b * 7 + k * 3) % 11
            rows[c].append(str(v))
            totals[k] += v
            s += v
        row_totals.append(s)
    for k, c in enumerate(cols):
        rows[c].append(str(totals[k]))
    rows["total"] = [str(t) for t in row_totals] + [str(sum(row_totals))]
    return rows


write("PrintAppStatusSummary.txt",
      obj("AppStatusSummary", {"bankName": "First Prairie Savings Bank", "startDate": "05/01/2024",
                               "endDate": "05/31/2024", "mode": "c"}, summary(BUCKETS)))
# Rows enough for three pages: the table goes on under repeated heading rows.
write("summary_pages.txt",
      obj("AppStatusSummary", {"bankName": "First Prairie Savings Bank", "startDate": "05/01/2024",
                               "endDate": "05/01/2024"}, summary(["Day %d" % d for d in range(1, 100)])))


# The boarding data sheet: borrowers, classification fields and collateral items (with
# liens for version 2) of the versions it prints.
TAG = "<>BoardingDataSheet<>"


def borrower(i):
    return {
        "atBwrTypD": "Applicant" if i == 0 else "Co-Borrower",
        "atFName": FIRSTS[i % 20], "atMName": "Q" if i % 2 == 0 else "", "atLName": SURNAMES[i % 20],
        "atSuffixD": "Jr." if i == 0 else "",
        "atSSN": "123-45-%04d" % (6789 + i), "atBirthDt": "04/%02d/1980" % (1 + i % 28),
        "atCIF": "C%05d" % (100 + i), "!appScore": str(700 + i),
        "atStrNum": str(100 + i), "atStrPreDirD": "N", "atStrName": "Main", "atStrSuffixD": "St",
        "atSecAddrTypeD": "Apt", "atSecAddrRge": str(i + 1), "atPOBox": "77" if i == 0 else "",
        "atCity": "Springfield", "atStD": "GA", "atZip": "30301", "atZipPlus": "1234" if i == 0 else "",
        "atPh": "404-555-%04d" % (1000 + i), "atPhExt": "12" if i == 0 else "", "!rskScore": str(650 + i),
        "atMailAddr": "PO Box %d" % (500 + i), "atMailCity": "Springfield", "atMailStD": "GA",
        "atMailZip": "30302", "atResStatD": "Own", "!prDebtRatio": "0.35",
        "atRel": "Martha %s" % SURNAMES[i % 20], "atRelCity": "Macon", "atRelPh": "478-555-0101",
        "atRelation": "Mother", "atOurEmpD": "EMP%d" % i, "atCheckC": "T", "atOurCheckC": "no",
        "!grsMonInc": "4,250" if i == 0 else "3100",
        "atFrdName": "Oscar Friend", "atFrdCity": "Athens", "atFrdPh": "706-555-0199", "atSaveC": "Y",
        "atOurSaveC": "1", "atOthIncSrc": "Rental",
        "atIdTypD": "Driver License", "atIdIssByD": "DDS", "atLicStD": "GA", "atIdNum": "D%07d" % (1234 + i),
        "atIdIssDt": "01/02/2020", "atIdExpDt": "01/02/2028",
    }


def collateral(i, liens=0):
    item = {"clType": "Vehicle" if i % 2 == 0 else "Deposit", "clDesc": "2019 Sedan VIN %05d" % (10000 + i),
            "clRegSt": "GA", "clVal": ["1000", "2,500.50", "abc"][i % 3], "clPurch": "T" if i % 2 == 0 else "",
            "clCd": "%02d" % (10 + i % 30), "clXPlgLnNum": "X%d" % i if i % 4 == 0 else ""}
    if liens:
        item["liens"] = lst([mp(list({"lnPosD": "%d" % (k + 1), "lnPrior": "Prior Lender %d" % k,
                                 "lnBal": ["100", "250"][k % 2], "lnRefiR": "T"}.items())) for k in range(liens)])
    return item


def classification(version):
    return {
        "version": version, "anTtlFinAmt": "12,345.6", "anAmtReq": "9000", "anLoanDt": "05/01/2024",
        "anDueDt": "05/01/2029", "anLoanNum": "LN-778899", "anPrmClCdD": "AUTO", "anLoanOffNum": "417",
        "anLoanOff": "Pat Officer", "anDisbDt": "05/02/2024", "miscD0307": "AG77", "anAppBrD": "SC12",
        "brState": "GA", "prdDesc": "New Auto 60 Months", "anPrdCatTypD": "", "anLoanPur": "Purchase vehicle",
        "anNwReq": "12000", "anReqD": "Refinance", "anOldReq": "3,000", "anLnNum": "OLD-1",
        "anRefId": "A-1001", "brRefId": "12", "brName": "Downtown", "brPhone": "404-555-0000",
        "!EmpLoan": "yes", "anAppDt": "04/20/2024", "rgID": "3", "rgName": "Central", "!RegOLoan": "F",
        "prdType": "Auto", "anProSvcC": "T", "anBuyRate": "6.125", "anLoanPurCdD": "Consumer",
        "anRestrDbtC": "", "anDataEntry": "Dee Entry", "!LargeLine": "1", "anCapIntC": "t",
        "anQTLCdD": "Q1", "!appScore": "712", "anColOffD": "Col Officer", "dcRiskCdD": "R2",
        "anSlrD": "D55", "dlName": "Best Autos", "anAutoPmtC": "true", "anAutoRtNum": "123",
        "anDepTypD": "CHK", "anDepAcct": "456", "rvName": "Plan A", "anDlrRsv": "150.5",
        "anIntRateMax": "7.5", "!ttlLTVPct": "85.333", "!appTtlInc": "45000", "anFnlRvw": "Rev Iewer",
        "anGenPurM": "Transportation", "!prDebtRatio": "0.41",
    }


def sheet(version, borrowers, items, liens=0, **extra):
    body = {"bankName": "First Prairie Savings Bank", "startDate": "05/01/2024", "endDate": "05/31/2024",
            "borrowers": lst([mp(list(borrower(i).items())) for i in range(borrowers)]),
            "classificationData": mp(list(classification(version).items())),
            "collateral": lst([mp(list(collateral(i, liens).items())) for i in range(items)])}
    body.update(extra)
    return TAG + mp(list(body.items()))


write("PrintBDS_v1_one.txt", sheet("1", 1, 1))
write("PrintBDS_v4_one.txt", sheet("4", 1, 3))
write("PrintBDS_v2_many.txt", sheet("2", 12, 40, liens=2))
write("PrintBDS_v1_many.txt", sheet("1", 30, 3))
write("PrintBDS_empty_maps.txt", TAG + mp([("bankName", "Empty Maps Bank"), ("borrowers", lst([mp([])])),
                                           ("classificationData", FS + GS), ("collateral", ""),
                                           ("contractData", "{}")]))
write("PrintBDS_wrong_tag.txt", "<>BoardingDataSheeT<>" + mp([("bankName", "Wrong Tag Bank")]))


# The whole sheet: every section after the collateral, with lists long enough for page
# breaks inside the disbursements, the comments and the audit checklist.
CHECKLIST_COMMENTS = 109
RACES = ["American Indian or Alaska Native", "Asian Indian and Other Asian", "Black or African American",
         "Native Hawaiian or Other Pacific Islander", "White"]


def lst_of_maps(rows):
    return lst([mp(list(r.items())) for r in rows])


def full_classification(version, payment_type, type_code):
    cd = classification(version)
    cd.update({
        "hmAppC": "true", "hmTypD": "Conventional", "hmAnPurpD": "Home purchase", "hmActDt": "05/03/2024",
        "hmRqAmt": "250", "hmActTknD": "Loan originated", "hmAnnInc": "95", "hmAddr": "12 Elm St",
        "hmCity": "Macon", "hmStD": "GA", "hmZip": "31201", "hmZipPlus": "0042", "hmPreAppD": "Not requested",
        "hmHOEPAD": "No", "hmPropTypD": "One to four", "hmLienStatD": "First lien", "hmRtSprd": "1.25",
        "hmMSA": "31420", "hmCntyCd": "021", "hmOwnOccD": "Owner occupied", "hmStCd": "13",
        "hmCensusTr": "0101.02", "hmAtGdrD": "Female", "hmAtEthD": "Not Hispanic",
        "hmAtRcD": RACES[0], "hmAtRc2D": RACES[1], "hmAtRc3D": RACES[2], "hmAtRc4D": RACES[3],
        "hmAtRc5D": RACES[4], "hmCoatGdrD": "Male", "hmCoatEthD": "Hispanic", "hmCoatRcD": "White",
        "hmPurchTypD": "Not sold",
        "craLnTypD": "Small business", "craGrAnnRvD": "Under $1 million", "craLnNum": "CRA-9",
        "craAffD": "None", "craLnAmt": "125000", "craAddr": "9 Mill Rd", "craActTknD": "Originated",
        "craCity": "Athens", "craActDt": "05/04/2024", "craStD": "GA", "craMSA": "12020", "craZip": "30601",
        "craZipPlus": "", "craStCd": "13", "craCntyCd": "059", "craCensusTr": "0003.00", "craInc": "88",
        "anPmtTypD": payment_type, "prdPricingType": "Fixed", "anLoanAmt": "12000",
        "anCLifeInsD": "Joint", "anAHInsD": "Single", "anCLifeInsLPrm": "12.5", "anCLifeInsDPrm": "0",
        "anAHInsPrm": "40", "anInsPrmPdCshC": "", "anTtlInt": "1,850.25", "anTtlPmt": "14195.85",
        "anPmtTypR": type_code, "anBalloonPmt": "1500", "anIntNumPmt": "6", "anMinIntPmt": "120.5",
        "anMaxIntPmt": "130", "anPmtPrdD": "Monthly", "anIntPmtPrdD": "Quarterly", "anInt1stPmtDt": "06/01/2024",
        "anNumPmt": "60", "anPmtAmt": "236.6", "an1stPmtDt": "06/02/2024", "anIntAccD": "Actual/365",
        "anAmortPrd": "60", "anIntRate": "7.25", "anInsSt": "GA", "anInsCov": "Gross",
        "anAtInsPrty": "Alice Abbott", "anCoatInsPrty": "Brian Brennan", "anCLifeInsLEndDt": "05/01/2029",
        "anCLifeInsDEndDt": "05/02/2029", "anAHInsEndDt": "05/03/2029",
        "dcDcsn": "Approved", "dcDcsnDt": "05/01/2024", "dcBasis": "Score and capacity",
        "anSrcRepmtD": "Wages", "anSecSrcRepmtD": "Collateral",
        "!EmpLoan": "true", "prdLateFeePct": "5", "prdGrPrd": "10", "prdLateFeePymt": "15.00",
        "prdNotApplicSPL": "true", "anProdTypeD": "33",
    })
    return cd


def fee_rows():
    return [{"anFeeDesc": "Documentation fee", "anFeeFinC": "true", "anFeeAct": "25"},
            {"anFeeDesc": "Title fee", "anFeeFinC": "TRUE", "anFeeAct": "1,000.50"},
            {"anFeeDesc": "Recording fee", "anFeeAct": "abc"}]


def disbursement_rows(n):
    rows = [{"dsbType": "Check", "dsbAmt": "250"},
            {"dsbType": "", "dsbName": "Best Autos", "dsbAmt": "1000.5"},
            {"dsbType": "Transfer", "dsbAcctTypD": "DDA", "dsbAtName": "Prairie Credit Union",
             "dsbAtAcctNum": "PCU-1", "dsbAcctNum": "A-77", "dsbAcctHldr": "Alice Abbott", "dsbAmt": "1,000"}]
    rows += [{"dsbType": "Payoff", "dsbLnNum": "P%03d" % i, "dsbAmt": "10"} for i in range(n - 3)]
    return rows


def comment_rows(n):
    rows = [{"cmtTypD": "General", "cmtDt": "03/15/2010 14:22:05", "cmtUser": "pat",
             "cmtA": lst(["First line of a long comment", "its second line"])},
            {"cmtTypD": "audit", "cmtDt": "03/16/2010", "cmtUser": "lee", "cmtA": "plain text, not shown"}]
    rows += [{"cmtTypD": "Note", "cmtDt": "04/%02d/2024" % (1 + i % 28), "cmtUser": "u%03d" % i,
              "cmtA": lst(["Comment number %03d" % i])} for i in range(n - 2)]
    return rows


REASONS = [{"type": "B", "code": "2", "rsn": "Bee reason"}, {"type": "a", "code": "9", "rsn": "Lower a reason"},
           {"type": "A", "code": "1", "rsn": lst(["Reason in lines", "second line", "third line"])}]


def full_sheet(version, payment_type, type_code, disbursements, comments, collateral_items=1, **extra):
    body = {"bankName": "Halvern Bank of Macon", "startDate": "05/01/2024", "endDate": "",
            "borrowers": lst_of_maps([borrower(0)]),
            "classificationData": mp(list(full_classification(version, payment_type, type_code).items())),
            "collateral": lst_of_maps([collateral(i) for i in range(collateral_items)]), "fees": lst_of_maps(fee_rows()),
            "disbursements": lst_of_maps(disbursement_rows(disbursements)),
            "payments": lst_of_maps([{"irrNumPmt": "12", "irrPmt": "100", "irrPrnIntD": "Interest",
                                      "irrPmtPrdD": "Monthly", "irr1stPmtDt": "06/01/2024"},
                                     {"irrNumPmt": "47", "irrPmt": "250", "irrPrnIntD": "Both",
                                      "irrPmtPrdD": "Monthly", "irr1stPmtDt": "06/01/2025"},
                                     {"irrNumPmt": "1", "irrPmt": "4,000", "irrPrnIntD": "",
                                      "irrPmtPrdD": "", "irr1stPmtDt": "05/01/2029"}]),
            "reasons": lst_of_maps(REASONS), "comments": lst_of_maps(comment_rows(comments))}
    body.update(extra)
    return TAG + mp(list(body.items()))


write("PrintBDS_v1_full.txt", full_sheet("1", "I", "", 90, CHECKLIST_COMMENTS, 0))
write("PrintBDS_v2_full.txt", full_sheet("2", "Installment", "4", 5, 0))
write("PrintBDS_v4_full.txt", full_sheet("4", "X", "5", 5, 3))
