#!/usr/bin/env python3
"""Writes the fixtures of the version-3 customer boarding sheet (PrintBSV_*.txt).

Object strings as in make_fixtures.py: a class tag, then a map text whose lists and
maps use the separator bytes FS GS (map), RS US (list), ENQ (items), CAN (key/value).
One fixture per product section, and one whose codes match no row of the code maps.
"""
from objecttext import lst, mp, write


def sheet(classification, borrowers=(), collateral=(), fees=(), reasons=(), contract=None):
    cd = {"version": "3"}
    cd.update(classification)
    entries = [("bankName", "Hudson Valley Savings"), ("startDate", "06/01/2024"), ("endDate", "06/30/2024"),
               ("classificationData", mp(cd)), ("borrowers", lst([mp(b) for b in borrowers])),
               ("collateral", lst([mp(c) for c in collateral])), ("fees", lst([mp(f) for f in fees])),
               ("reasons", lst([mp(r) for r in reasons]))]
    if contract is not None:
        entries.append(("contractData", mp(contract)))
    return "<>BoardingDataSheet<>" + mp(entries)


def borrower(i, kind, state="NY", **extra):
    b = {"atBwrTypD": kind, "atCIF": "CIF%03d" % i, "atFName": ["Alice", "Brian", "Carmen", "Derek", "Elena"][i],
         "atMName": "Q", "atLName": ["Abbott", "Brennan", "Castillo", "Dunmore", "Ellison"][i],
         "atStrNum": str(12 + i), "atStrName": "Main St", "atCity": "Kingston", "atStD": state,
         "atZip": "12401", "atSSN": "123-45-67%02d" % i, "atSalD": ["Mr", "Mrs.", "Ms", "Mr.", "Miss"][i],
         "atPh": "845-555-01%02d" % i, "atEmp": "Acme Tools", "atPos": "Machinist",
         "atBirthDt": "04/%02d/198%d" % (1 + i, i), "atAge": str(44 - i), "!grsMonInc": "2,500.00",
         "!rskScore": str(700 + i)}
    b.update(extra)
    return b


def owner(i, is_r, **extra):
    o = {"OnrIsR": is_r, "OnrFName": "Oscar%d" % i, "OnrMName": "P", "OnrLName": "Owner", "OnrAddrTwo": "OCIF%d" % i,
         "OnrAddr": "%d River Rd" % (7 + i), "OnrCity": "Hurley", "OnrStateD": "NY", "OnrZip": "12443",
         "OnrZipPlus": "0001", "OnrSSN": "987654321", "brXRefId": "BX%d" % i}
    o.update(extra)
    return o


# Indirect installment (type 2): three borrowers, owners from two collateral records, a
# boat VIN in the second record, fees, override reasons and a flat fee with a separator.
write("PrintBSV_indirect.txt", sheet(
    {"anProdTypeD": "2", "anRefId": "A-3001", "anUnder": "U17", "miscD0314": "M14", "brRefId": "BR9",
     "brXRefId": "BX-CLASS", "anAppBrD": "42", "anAppDt": "05/20/2024", "anIntRate": "7.25",
     "anBwrCvrdD": "1", "anCoCvrdD": "7", "anCLifeInsD": "Joint", "anAHInsD": "Single", "anBuyRate": "5.5",
     "anLoanAmt": "23,456.78", "anNumPmt": "48", "anDisbDt": "06/01/2024", "an1stPmtDt": "07/15/2024",
     "anDlrGrRsv": "300", "anDlrNetRsv": "250.00", "dlLoc": "D12", "dlName": "Best Boats", "rvID": "RV2",
     "anReqD": "Refinance", "miscD0317": "Y", "miscD0319": "New", "miscD0321": "Full", "miscD0323": "Y",
     "miscD0322": "Y", "anDlrFlatFee": "1,250.00", "anAutoPmtC": "false", "anPrmClCdD": "100",
     "miscD0315": "111", "anGenPurM": "Boat", "dcDcsnDt": "05/25/2024", "!ttlLTVPct": "85.5",
     "dcClNoRefiLiens": "1,000", "pe_prod_ro": "RV"},
    borrowers=[borrower(0, "Applicant"), borrower(1, "Co-Applicant", atPOBox="77"), borrower(2, "Guarantor")],
    collateral=[{"clDesc": "2020 Bowrider", "clVal": "31,000.50",
                 "owners": lst([mp(owner(0, "1")), mp(owner(1, "0"))])},
                {"clBtVIN": "BOATVIN123", "owners": lst([mp(owner(2, "1"))])}],
    fees=[{"anFeeDesc": "VSI", "anFeeAct": "10.00"}, {"anFeeDesc": "UCC", "anFeeAct": "15.00"},
          {"anFeeDesc": "VSI", "anFeeAct": "12.00"}, {"anFeeDesc": "Gap Insurance", "anFeeAct": "395.00"}],
    reasons=[{"type": "Override", "rsn": "Thin file"}, {"type": "Decline", "rsn": "Self employed"},
             {"type": "Override", "rsn": "long time on job"}],
    contract={"ctFinChg": "4,000", "ctIntRate": "8", "ctGIAmt": "395", "ctIndWarr": "0", "ctAHInsPrm": "12",
              "ct1stPmtDt": "07/30/2024", "ctPmtAmt": "512.34", "ctDueDt": "06/30/2028"}))

# Direct installment (type 12): applicant in PA, cash to the customer, a 72-month term,
# no contract (the loan's own payment fields), a first payment on the 28th.
write("PrintBSV_direct.txt", sheet(
    {"anProdTypeD": "12", "anRefId": "A-3002", "miscD0314": "M14", "anUnder": "U17", "anIntRate": "16",
     "anAppDt": "05/21/2024", "anAppBrD": "105", "brRefId": "BR3", "anNumPmt": "72", "dsbTypR": "5",
     "dsbAmt": "1500", "anAutoRtNum": "021000021", "atCitizenD": "Non-Resident Alien", "clCdD": "102",
     "!grsMonInc": "4999.99", "anGenPurM": "Debt Consolidation", "!ttlLTVPct": "85.5", "dcDcsnDt": "05/30/2024",
     "an1stPmtDt": "07/28/2024", "anPmtAmt": "300.00", "anDueDt": "06/28/2030", "anLoanAmt": "9999.6"},
    borrowers=[borrower(0, "Applicant", state="PA")]))

# ODP (type 7): applicant in NY, an override officer, a monthly income of 999.99.
write("PrintBSV_odp.txt", sheet(
    {"anProdTypeD": "7", "anLoanOff": "1234", "anOvrRdOff": "X9", "sys_user_officer_num": "77",
     "!grsMonInc": "999.99", "anDepAcct": "DDA-555", "clCdD": "120", "atCitizenD": "Citizen"},
    borrowers=[borrower(0, "Applicant")]))

# HELOC (type 8): five borrowers (the fifth gets no column), no applicant, officer from
# the system user, four owners.
write("PrintBSV_heloc.txt", sheet(
    {"anProdTypeD": "8", "anLoanOff": "1234", "sys_user_officer_num": "77", "clCdD": "300", "brRefId": "BR8",
     "anAppBrD": "9"},
    borrowers=[borrower(i, "Co-Applicant") for i in range(5)],
    collateral=[{"owners": lst([mp(owner(i, "1")) for i in range(4)])}]))

# Codes that match no row: product type 6 (no section), salutation "mr", branch "104",
# a ten-character tax id.
write("PrintBSV_unknown_codes.txt", sheet(
    {"anProdTypeD": "6", "anAppBrD": "104", "anRefId": "A-3005"},
    borrowers=[borrower(0, "Applicant", atSalD="mr", atSSN="1234567890")]))
