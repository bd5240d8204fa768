#!/usr/bin/env python3
"""Writes the object-string fixtures of the loan minutes and the management rule set
(run from any folder). Same byte format as make_fixtures.py."""
from objecttext import lst, mp, obj, write


SURNAMES = ["Abbott", "Baines", "Crowley", "Duarte", "Ekström", "Fischer", "Gallo", "Hughes", "Ibarra"]
PRODUCTS = ["Auto", "Credit card", "Home Equity", "Personal", "Mortgage 30-year fixed rate"]
STATUSES = ["Review", "Data entry", "Underwriting", "Credit Report"]


def minutes():
    """Sorted by branch: 45 rows of Ann Lee at B01 (two pages), 3 of Bob Ray at B02, 2 of
    Ann Lee again at B03, then 2 rows at B04 past the end of the underwriter list. The
    rows arrive in mixed order; one row repeats an earlier one in other letter case."""
    rows = []
    for i in range(45):
        rows.append(("B01", "Ann Lee", str(5 + 7 * i)))
    for i in range(3):
        rows.append(("B02", "Bob Ray", str(900 + i)))
    for i in range(2):
        rows.append(("B03", "Ann Lee", str(950 + i)))
    order = [rows[(k * 17) % len(rows)] for k in range(len(rows))]  # 17 is prime to 50: a permutation
    keys = ["appId", "lName", "fName", "branch", "productType", "date", "amt", "intRate", "loanPurpose",
            "prmClCode", "status", "undrWriter"]
    cols = {k: [] for k in keys}
    for n, (branch, uw, app) in enumerate(order):
        i = int(app)
        cols["appId"].append(app)
        cols["lName"].append(SURNAMES[i % len(SURNAMES)])
        cols["fName"].append("Pat")
        cols["branch"].append(branch)
        cols["productType"].append(PRODUCTS[i % len(PRODUCTS)])
        cols["date"].append("03/%02d/2024" % (1 + i % 28))
        cols["amt"].append("%d.%d" % (1000 + 10 * i, i % 10))
        cols["intRate"].append("%d.%d" % (5 + i % 3, i % 10))
        cols["loanPurpose"].append(["Purchase", "Refinance"][i % 2])
        cols["prmClCode"].append("C%d" % (i % 4))
        cols["status"].append(STATUSES[i % 4])
        cols["undrWriter"].append(uw)
    # A duplicate of the first row, the surname in capitals.
    for k in keys:
        v = cols[k][0]
        cols[k].append(v.upper() if k == "lName" else v)
    cols["branch"][-1] = cols["branch"][0]
    # Two rows at B04 that the underwriter list does not reach.
    for app in ("7000", "7001"):
        for k, v in zip(keys[:11], [app, "Zeller", "Kim", "B04", "Auto", "03/30/2024", "2,500.00", "6.25",
                                    "Purchase", "C9", "Review"]):
            cols[k].append(v)
    texts = {"bankName": "Prairie Trust Bank", "startDate": "03/01/2024", "endDate": "03/31/2024",
             "sortBy": "branch", "reportRegion": "North", "product": "All"}
    return obj("LoanMinutesData", texts, cols)


def rule(action, code, display, trip, flags=(), decline="", texts=()):
    t = {"ruleActionStr": action, "code": code, "displayRuleAs": display, "tripType": str(trip),
         "ruleClass": "Credit", "evalType": "Auto"}
    for f in flags:
        t[f] = "true"
    if decline:
        t["declineReasonText"] = decline
    return obj("RuleDefinition", t, {"ruleTextVec": list(texts)})


def mrs_active():
    """Rules arrive out of order; Approve Exception sorts before Approve. The Decline
    group holds enough rules to break the page between two rule blocks."""
    rules = [rule("Decline", "D%02d" % i, "Debt ratio above limit %d" % i, 1, ("applicant", "coapplicant"),
                  "Excessive obligations", ["Total debt ratio over %d%%" % (40 + i), "Checked at submission"])
             for i in range(12)]
    rules += [
        rule("Approve", "A01", "Score over 720", 0, texts=["Bureau score 720 or more"]),
        rule("Approve", "A02", "Co-signer with score over 700", 1, ("cosigner",), texts=["Co-signer bureau score"]),
        rule("Approve Exception", "X01", "Long-time customer", 0, texts=["Customer for ten years or more"]),
        rule("Refer", "R01", "Every party reviewed", 2, ("applicant", "coapplicant", "cosigner", "guarantor"),
             texts=["Manual review of every borrower"]),
    ]
    rules = rules[12:] + rules[:12]
    rules.reverse()
    return obj("MRSReport", {"id": "118", "title": "Consumer Lending 2024", "lastUpdated": "02/14/2024",
                             "type": "0", "ruleDefVec": lst(rules)})


def mrs_unused():
    unused = mp([("Credit", lst(["Minimum bureau score %d" % (500 + 10 * i) for i in range(8)])),
                 ("Collateral", lst(["Loan to value below 80%", "Title search complete"])),
                 ("Income", lst([]))])
    return obj("MRSReport", {"id": "118", "title": "Consumer Lending 2024", "type": "1",
                             "ruleTextUnused": unused})


write("PrintLoanMinutes.txt", minutes())
write("PrintMRS_active.txt", mrs_active())
write("PrintMRS_unused.txt", mrs_unused())
