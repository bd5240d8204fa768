#!/usr/bin/env python3
"""Writes the object-string fixtures of the loan/application registers (run from any folder).

Same byte format as make_fixtures.py: a class tag, then a map text with FS GS (map),
RS US (list), ENQ (items) and CAN (key/value) as they are.
"""
from objecttext import obj, write


PURPOSES = ["Purchase", "Refinance", "Improvement"]
ACTIONS = ["Approved", "Denied", "Withdrawn", "Closed"]
RACES = ["White", "Black", "Asian", "Hispanic"]
PURCHASERS = ["FNMA", "FHLMC", "GNMA", "Farmer Mac", "Life Insurance Company"]


def older(n):
    keys = ["appID", "appRcvDt", "loanType", "purpose", "ownerOcc", "loanAmt", "actionTaken", "dtActionTaken",
            "msaCode", "stateCode", "countyCode", "censusTNum", "raceApp", "raceCoApp", "sexApp", "sexCoApp",
            "gaIncome", "purchasedBy"]
    rows = {k: [] for k in keys}
    for i in range(n):
        row = ["A%04d" % (1 + i), "01/%02d/2024" % (1 + i % 28), ["FHA", "VA", "Conv"][i % 3],
               PURPOSES[i % 3], ["Y", "false", "true"][i % 3], str(50 + 7 * i), ACTIONS[i % 4],
               "02/%02d/2024" % (1 + i % 28), str(5600 + i), "32", str(100 + i % 50), "%04d.%02d" % (i, i % 100),
               RACES[i % 4], RACES[(i + 1) % 4], ["Male", "Female"][i % 2], ["Female", "Male"][i % 2],
               str(30000 + 1250 * i), PURCHASERS[i % 5]]
        for k, v in zip(keys, row):
            rows[k].append(v)
    return obj("LoanApplicationRegister", {"bankName": "First Prairie Savings Bank", "mode": "c"}, rows)


def newer(n):
    keys = ["nAppId", "dtAppRcvd", "cLnTyp", "cPropTyp", "cPurp", "cOwnOcc", "nRqAmt", "cPreappr", "cActTaken",
            "dtAction", "cMSA", "cSt", "cCntyCd", "cCensusTr", "cAtEth", "cCoatEth", "cAtRc", "cAtRc2", "cAtRc3",
            "cAtRc4", "cAtRc5", "cCoatRc", "cCoatRc2", "cCoatRc3", "cCoatRc4", "cCoatRc5", "cAtGdr", "cCoatGdr",
            "nIncome", "cPurchTyp", "dclnRsn", "cRateSpread", "cHOEPA", "cLien"]
    rows = {k: [] for k in keys}
    for i in range(n):
        races = [str(1 + (i + k) % 5) if k <= i % 5 else "" for k in range(5)]
        row = ["2024-%06d" % (1 + i), "01/%02d/2024" % (1 + i % 28), str(1 + i % 4), str(1 + i % 3),
               str(1 + i % 3), str(1 + i % 2), str(80 + 13 * i), str(1 + i % 3), str(1 + i % 8),
               "02/%02d/2024" % (1 + i % 28), str(10000 + 20 * i), "32", "%03d" % (i % 200),
               "%04d.%02d" % (i, i % 100), str(1 + i % 3), str(1 + (i + 1) % 3)] + races + \
              [races[4 - k] for k in range(5)] + \
              [str(1 + i % 2), str(1 + (i + 1) % 2), str(45 + i), str(i % 10), str(1 + i % 9) if i % 4 == 1 else "",
               "%.2f" % (1.5 + i % 7 * 0.25) if i % 5 == 0 else "", "2", str(1 + i % 2)]
        for k, v in zip(keys, row):
            rows[k].append(v)
    return obj("NewLoanApplicationRegister", {"bankName": "First Prairie Savings Bank",
                                              "startDate": "01/01/2024", "endDate": "12/31/2024", "mode": "c"},
               rows)


write("PrintLAR.txt", older(100))
write("PrintLAR2.txt", newer(100))
