#!/usr/bin/env python3
"""Writes the object-string fixtures of the Underwriter's Worksheet (run from any folder).

Same byte format as make_fixtures.py: a class tag, then a map text with FS GS (map),
RS US (list), ENQ (items) and CAN (key/value) as they are. The debts travel as a list
holding one "<>TableTransaction<>" whose records carry their columns in recordData.
"""
from objecttext import lst, mp, tagged, write


def table(rows):
    records = ["<>TableRecord<>" + mp({"recordData": mp(r)}) for r in rows]
    return lst(["<>TableTransaction<>" + mp({"tableName": "trades", "records": lst(records)})])


def debt(creditor, account, payment, balance, kind):
    return {"Creditor Name": creditor, "Account Number": account, "Monthly Payment": payment,
            "Balance": balance, "Account Type": kind}


def write_sheet(name, entries):
    write(name, tagged("UnderwritersWorksheet", entries))


def full():
    # 70 ordinary debts (every other balance with thousands separators) run the grid onto
    # a second page; the others cover ties, "|" in a value, a negative balance and the
    # two proposed mortgages.
    debts = [debt("Creditor %02d" % i, "ACCT%04d" % i, "25",
                  "{:,}".format(1000 * i) if i % 2 == 0 else str(1000 * i), "I") for i in range(1, 71)]
    debts += [
        debt("Zeta Credit", "Z-1", "25", "5000", "R"),
        debt("alpha credit", "A-1", "25", "5,000.00", "R"),
        debt("Big Card | Gold", "BC-77", "50", "1,234.50", "R"),
        debt("Overpaid Card", "OC-1", "0", "-250.00", "R"),
        debt("First Federal Mortgage", "FM-9", "1,200.00", "150,000.00", "H"),
        debt("Estimated Payment", "", "114.33", "12,500", ""),
    ]
    borrowers = [
        mp({"atLName": "Last1", "atSuffixD": "Jr", "atFName": "First1", "!grsMonSal": "4,000",
            "!bonMonSal": "300", "!bonMonOT": "200", "!othMonInc": "100"}),
        mp({"atLName": "Last2", "atFName": "First2", "!grsMonSal": "1,500.50", "!othMonInc": "50"}),
    ]
    cd = {"anAppDt": "01/15/2024", "prdType": "Home Equity Second", "anInvCd": "R12", "SIC": "6021",
          "anLoanAmt": "12,500", "anDwnPmt": "1000", "anTtlFinAmt": "12500", "anOthFin": "None",
          "atOthIncSrc": "Alimony", "atOth2IncSrc": "Rental", "!ttlColl": "250000", "!ttlLiens": "150,000",
          "anPar": "0", "anBuyUp": "0.25", "!ttlLTVPct": "80", "!term": "180", "anIntRate": "7.25",
          "!rskScore": "720", "anPmtAmt": "114.33"}
    fees = [mp({"anFeeDesc": "Appraisal", "anFeeAct": "1,250", "anFeeFinC": "true", "anFeePct": "0"}),
            mp({"anFeeDesc": "Origination", "anFeeAct": "125", "anFeeFinC": "True", "anFeePct": "1.5"}),
            mp({"anFeeDesc": "Skipped", "anFeeAct": "", "anFeeFinC": "true", "anFeePct": "2"}),
            mp({"anFeeDesc": "Recording", "anFeeAct": "45.5", "anFeeFinC": "false", "anFeePct": ""})]
    comments = [mp({"cmtTypD": "Review", "cmtA": "Note one"}), mp({"cmtTypD": "General", "cmtA": "Hidden"}),
                mp({"cmtTypD": "Review", "cmtA": "Note two"}), mp({"cmtTypD": "Review", "cmtA": "Note three"}),
                mp({"cmtTypD": "Review", "cmtA": "Note four"})]
    write_sheet("PrintUWR_full.txt", {
        "bankName": "First Prairie Savings Bank", "mode": "c", "borrowers": lst(borrowers),
        "classificationData": mp(cd), "fees": lst(fees), "comments": lst(comments),
        "requirements": lst(["Verify income", "Title search", "Flood certificate"]), "trades": table(debts)})


def no_income():
    # A borrower without any income, a few debts: the ratio has no income to divide by.
    write_sheet("PrintUWR_no_income.txt", {
        "bankName": "Lakeside Credit Union", "borrowers": lst([mp({"atLName": "Solo", "atFName": "Sam"})]),
        "classificationData": mp({"anLoanAmt": "8000"}), "requirements": lst(["Proof of income"]),
        "trades": table([debt("Card One", "C1", "75", "1,500", "R"),
                         debt("Card Two", "C2", "1,025.00", "-40", "R")])})


full()
no_income()
