#!/usr/bin/env python3
"""Writes the fixtures of the decision sections of the version-5 summary sheet
(PrintBSK_dec_*.txt).

Object strings as in make_fixtures.py: a class tag, then a map text whose lists and
maps use the separator bytes FS GS (map), RS US (list), ENQ (items), CAN (key/value).
Tables travel as "<>TableTransaction<>" texts whose records carry recordData.

- full: every decision section with data; two borrowers, one per bureau layout.
- empty: classificationData holding only the version: each section's empty form.
- long: a score summary of 70 records, so the credit summary runs over a page break;
  one reason and one comment.
"""
from objecttext import lst, mp, write

KV = "\x19"  # the stipulation code separator


def table(fields, rows):
    records = ["<>TableRecord<>" + mp({"recordData": mp(dict(zip(fields, r)))}) for r in rows]
    return "<>TableTransaction<>" + mp({"tableName": "t", "fields": lst(fields), "records": lst(records)})


def sheet(classification, borrowers=(), reasons=(), comments=()):
    cd = {"version": "5", "anRefId": "R-5001"}
    cd.update(classification)
    entries = [("bankName", "Hudson Valley Savings"), ("classificationData", mp(cd)),
               ("borrowers", lst([mp(b) for b in borrowers])), ("reasons", lst([mp(r) for r in reasons])),
               ("comments", lst([mp(c) for c in comments]))]
    return "<>BoardingDataSheet<>" + mp(entries)


def score(n, inq):
    return mp({"cbs_bureau_used": " Bureau%d " % n, "cb_online_score_used": "Indicator %d" % n,
               "cb_online_score": " \t8%02d \r\n" % n, "lcNoBlnkFlds": str(n),
               "cb_score_factor1_code": "F1%d" % n, "cb_score_factor1": "Too many inquiries %d" % n,
               "cb_score_factor2_code": "F2%d" % n, "cb_score_factor2": "Short history %d" % n,
               "cb_inqC": inq})


LC_VALUES = {"lcNoInq": "4", "lcNoInqX7d": "3", "lcMstRctInqDt": "1004", "cbcNoInqLst12Mo": "2",
             "lcNoInqLst6Mo": "1", "lcNoInqLst6MoX7d": "0", "lcTlPstDue": "1234.5", "lcNoTr30Evr": "7",
             "lcWrstIl": "I2", "lcNoMtgTr": "1"}

CLASSIFICATION = {
    # Officer Comments
    "dcDcsn": "Approved", "dcDcsnDt": "01/02/2010", "dcBasis": "Score",
    # Credit Summary (keys with "_") and the recommended decision (keys without)
    "_anProdTypeD": "Auto Loan", "_anNumPmt": "60", "_anPmtPrdD": "Monthly", "_anTtlFinAmt": "20000",
    "_!ttlColl": "25000", "_!ttlLTVPct": "80", "_anEstPmtAmt": "377.42", "_drTtlDbt": "5000",
    "_an_decision": "CS-Approve", "_an_decision_party": "CS-Party", "_!appScore": "701", "_pe_cutoff": "650",
    "anScSmyT": table(["Model", "Score", "Cutoff", "Band", "Result", "Sixth"],
                      [["Custom", "701", "650", "B", "Pass", "hidden6"], ["Bureau", "688", "640", "C", "Pass", "x"]]),
    "anDISmyT": table(["Item", "Monthly", "Annual", "Pct", "Flag", "Extra"],
                      [["Income", "5000", "60000", "100", "Y", "E1"]]),
    "drApplcbR": "1", "drRqAmt": "20000", "drOthSec": "100", "drRESec": "200", "drCashSec": "300",
    "drUnSec": "400", "drTtlDbt": "1000", "drCompC": "true",
    "an_decision": "RD-Approve", "an_decision_party": "UW1", "!prdARBScore": "640", "!appScore": "702",
    "pe_cutoff": "651", "!prdARAScore": "720",
    "an_decision_factor_list": lst(["Factor one", "Factor two", "Factor three"]),
    # Decision Details
    "dcPrvDcsn": "Approve", "dcStatus": "Booked", "dcPrvUW": "Underwriter Ann", "dcPrvDcsnDt": "01/03/2010",
    "_anAmtMax": "25000",
    "an_override_reason_list": lst(["Override A", "Override B", "Override C"]),
    "_stpL": lst(["S1" + KV + "Proof of income", "Whole stipulation", "S3" + KV]),
    "_dcDeclineT": table(["Reason", "Code", "Detail"], [["Too many inquiries", "D1", "six"],
                                                        ["Thin file", "D2", "one trade"]]),
    "_dcBaseT": table(["Source", "Value", "Note"], [["Bureau", "Equifax", "n1"], ["Score", "701", "n2"],
                                                   ["Income", "5000", "n3"], ["DTI", "30", "n4"]]),
    # Comments and Cross-Sell Products
    "_cmtL": lst(["First comment", "Second comment"]),
    "xsDcsnParty": "Primary", "xsErrL": lst(["Offer sent", "Awaiting reply"]),
    "xsPrdT": table(["P1", "P2", "P3", "P4", "P5", "P6", "P7", "EighthCol"],
                    [["Visa", "Gold", "Card", "Y", "1000", "Open", "Now", "Hidden8"]]),
    # Selected Bureau Score
    "cbAtReportL": lst(["Equifax report"]), "cbAtScoreL": lst(["Beacon", "FICO"]),
}

FIRST_BORROWER = {
    "atFName": "Alice", "atLName": "Abbott",
    "dcTrSmyT": table(["Creditor", "Type", "Balance", "Payment", "Term", "Account", "Open"],
                      [["Big Bank", "Auto", "1000", "100", "12", "A-1", "Y"],
                       ["Card Co", "Revolving", "500", "25", "0", "C-2", "Y"]]),
    "dcDbtRt": "31", "lcDbtRt": "29", "dcTtlDbt": "1,234.5", "dcPrjDbtRt": "35", "dcTtlHs": "900",
    "lcOthExp": "50", "lcAppLnPmt": "377.42", "lcTlMoAdj": "12.5", "lcPrjDbtRt": "36", "lcTlMoPmt": "$1,500",
    "lcTlMoAdjUW": "12.5", "!grsMonSal": "3000", "!bonMonSal": "250.5", "!othMonInc": "",
    "!grsMonInc": "9999", "!resIncAdj": "10", "!netResInc": "2000", "!cmbInc": "3250.5", "lcNtDspInc": "800",
    "dcRvDbtRt": "5", "!hsDebtRatio": "28", "lcTlRvCLRt": "40", "lcNtDspDbtRt": "45",
    # "TRUE" is not the bureau flag: the LiquidCredit layout and rows A1 to A6
    "REPORT": mp(dict({"_cbDataC": "TRUE", "cbc_fullname": "ALICE ABBOTT", "cbFName": "ALICE",
                       "cbLName": "ABBOTT", "cb_bureau_used": "Equifax", "cbRptDt": "01/01/2010",
                       "cbWrnL": lst(["Warning one", "Warning two", "Warning three"]),
                       "SCORES": lst([score(1, "true"), score(2, "True")])}, **LC_VALUES)),
}

SECOND_BORROWER = {
    "atFName": "Brian", "atLName": "Brennan", "dcTtlHs": "700", "dcPrjDbtRt": "33", "dcTtlDbt": "400",
    "dcDbtRt": "22", "cbcTlCrdAvlRvRt": "60", "cbcNtDspDbtRt": "41", "cbcNtDspInc": "650",
    "REPORT": mp({"_cbDataC": "true", "cbc_fullname": "BRIAN BRENNAN", "cbFName": "BRIAN",
                  "cb_bureau_used": "TransUnion", "cbcTlMoFile": "120", "cbcNoTr": "9", "cbcTlPstDue": "1234.5",
                  "cbcTlBalRv": "$2,000", "cbcTlBalIl": "", "cbcTlCrdAvlRv": "abc", "cbcPctSatRv": "90%",
                  "SCORES": lst([score(3, "")])}),
}

# Reasons: types B and a, codes 2 and 1 (a sorts first whatever the case), a reason of
# three lines, one sent as plain text, and "|" in a value (it stays in its column; in a
# key field it ranks before every other character).
REASONS = [
    {"type": "B", "code": "2", "rsn": lst(["Second type"])},
    {"type": "a", "code": "1", "rsn": lst(["Line one", "Line two", "Line three"])},
    {"type": "a|z", "code": "9", "rsn": "plain reason"},
    {"type": "ab", "code": "3", "rsn": lst(["late|pays"])},
]

# Comments: a time stamp loses its seconds, a user holding "|", a plain-text comment
# (not shown, one log line), a comment of two lines.
COMMENTS = [
    {"cmtTypD": "Note", "cmtDt": "01/15/2011 10:30:45", "cmtUser": "jo|e", "cmtA": lst(["Called|left msg"])},
    {"cmtTypD": "Memo", "cmtDt": "01/15/2011", "cmtUser": "ann", "cmtA": "plain comment text"},
    {"cmtTypD": "memo", "cmtDt": "02/01/2011 09:00:00", "cmtUser": "bob", "cmtA": lst(["Line A", "Line B"])},
]

write("PrintBSK_dec_full.txt", sheet(CLASSIFICATION, [FIRST_BORROWER, SECOND_BORROWER], REASONS, COMMENTS))
write("PrintBSK_dec_empty.txt", sheet({}))
write("PrintBSK_dec_long.txt", sheet({
    "_anProdTypeD": "Long Loan",
    "anScSmyT": table(["Model", "Score"], [["Model %02d" % i, str(600 + i)] for i in range(70)]),
    "anDISmyT": table(["Item", "Monthly"], [["Income", "5000"]]),
}, reasons=[{"type": "T", "code": "1", "rsn": lst(["Only reason"])}],
    comments=[{"cmtTypD": "Note", "cmtDt": "03/04/2011", "cmtUser": "sue", "cmtA": lst(["Only comment"])}]))
