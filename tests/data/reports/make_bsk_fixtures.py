#!/usr/bin/env python3
"""Writes the fixtures of the version-5 boarding and credit-bureau summary sheet
(PrintBSK_*.txt).

Object strings as in make_fixtures.py: a class tag, then a map text whose lists and maps
use the separator bytes FS GS (map), RS US (list), ENQ (items), CAN (key/value).

PrintBSK_full.txt: a loan with three borrowers; the first and the third carry a bureau
report ("REPORT" -> "cb_report_image", one list item per report line, with the bureau's
~ formatting codes), the second none. The applicant's report runs past one page.
PrintBSK_empty.txt: version 5 and nothing else.
"""
from objecttext import lst, mp, write


def sheet(classification, borrowers=()):
    cd = {"version": "5"}
    cd.update(classification)
    entries = [("bankName", "Lakeshore Community Bank"), ("classificationData", mp(cd))]
    if borrowers:
        entries.append(("borrowers", lst([mp(b) for b in borrowers])))
    return "<>BoardingDataSheet<>" + mp(entries)


def bureau_lines(count, who):
    lines = ["~B~RCREDIT REPORT~n " + who, "~C00FF00FFFILE SINCE 04/1999~n  SCORE 712"]
    for i in range(count - 3):
        lines.append("TRADE %03d  ~bBANK OF TEST~n  OPEN  BAL %6d  PAY %4d  ~x STATUS CURRENT" %
                     (i + 1, 1000 + 37 * i, 50 + i))
    # Wider than the report's column at Courier 10: cut at its edge, never wrapped.
    lines.append("END OF REPORT " + "=" * 90 + " TAIL")
    return lines


def borrower(i, report_lines=None):
    b = {"atBwrTypD": ["Applicant", "Co-Applicant", "Guarantor"][i], "atCIF": "CIF%03d" % i,
         "atFName": ["Alice", "Brian", "Carmen"][i], "atMName": ["Q", "", "R"][i],
         "atLName": ["Abbott", "Brennan", "Castillo"][i]}
    if report_lines is not None:
        b["REPORT"] = mp({"_cbDataC": "true", "cb_report_image": lst(report_lines)})
    return b


def main():
    loan = {"anRefId": "A-5001", "anTtlFinAmt": "25,000.00", "anAmtReq": "27,500.00", "anLoanDt": "03/14/2025",
            "anDueDt": "03/14/2030", "anLoanNum": "LN-88123", "anPrmClCdD": "Auto", "anLoanOffNum": "O-17"}
    write("PrintBSK_full.txt", sheet(loan, [borrower(0, bureau_lines(70, "ABBOTT")), borrower(1),
                                            borrower(2, bureau_lines(8, "CASTILLO"))]))
    write("PrintBSK_empty.txt", sheet({}))


if __name__ == "__main__":
    main()
