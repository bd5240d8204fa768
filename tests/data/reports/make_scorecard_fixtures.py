#!/usr/bin/env python3
"""Writes the object-string fixtures of the score-card reports (run from any folder).

Same byte format as make_fixtures.py: a class tag, then a map text with FS GS (map),
RS US (list), ENQ (items) and CAN (key/value) as they are.
"""
from objecttext import lst, tagged, write


def override_tracking():
    # All 75 rows: four pages of landscape rows, each after a blank line.
    entries = [("bankName", "First Prairie Savings Bank"), ("reportRegion", "North"),
               ("product", "Auto Loan"), ("startDate", "01/01/2024"), ("endDate", "03/31/2024"),
               ("desc", "Quarterly review"), ("mode", "c")]
    for r in range(75):
        entries.append(("dataRow_%d" % r, lst(["R%02d Reason %d" % (r, r), str(r * 3), str(1000 + r),
                                               "%.1f" % (r / 2), str(r), "2,000", "12.5", str(r + 1),
                                               "3000", "100" if r == 0 else "0"])))
    entries.append(("dataRow_Total", lst(["Total", "1234", "75000", "1234", "abc", "150000", "12.5",
                                          "100", "225000", "0"])))
    entries.append(("dataRow_75", lst(["never printed"])))
    return tagged("OverrideTracking", entries)


def section(char, n, product=""):
    labels = ["%s %d" % (char, i) for i in range(n - 1)] + ["Total"]
    entries = [("bankName", "First Prairie Savings Bank"), ("startDate", "January 1, 2024"),
               ("endDate", "March 31, 2024"), ("reportChar", char), ("product", product),
               ("Vec1", lst(labels)),
               ("Vec2", lst([str(1000 + i) for i in range(n)])),
               ("Vec3", lst(["12.5"] * n)), ("Vec4", lst(["100"] * n)),
               ("Vec5", lst(["0"] * n)), ("Vec6", lst(["3.456"] * n)), ("Vec7", lst(["x"] * n)),
               ("Vec8", lst([str(12345 + i) for i in range(n)])), ("Vec9", lst(["1,234.5"] * n))]
    return tagged("CharacteristicAnalysis", entries)


def characteristic_analysis():
    # Three sections; the second runs over two pages.
    return lst([section("Years at address", 5, "Credit Card"), section("Time on job", 45),
                section("Residence", 3)])


def source_performance():
    heads = [["Source", "Branch", "Dealer", "Internet", "Phone", "Mail", "Broker", "Kiosk", "Referral",
              "Other", "Unknown", "All"]]
    groups = ["Approved", "Declined", "Booked", "Withdrawn"]
    rows = []
    for g in groups:
        rows.append([g] + ["g%d" % c for c in range(11)])
        rows.append(["Count"] + [str(1234567 + c) for c in range(11)])
        rows.append(["Amount"] + ["2500"] * 11)
        rows.append(["Percent"] + ["12.5"] * 10 + ["0"])
    rows.append(["Total Count"] + ["1000"] * 11)
    rows.append(["Total Amount"] + ["$4,000"] * 11)
    for i in range(50):
        rows.append(["Note %d" % i] + ["n%d" % i] * 11)
    table = [["Caption", "Q1 2024"] + [""] * 10] + heads + rows
    entries = [("bankName", "First Prairie Savings Bank"), ("title", "All Sources"),
               ("startDate", "January 1, 2024"), ("endDate", "March 31, 2024")]
    for c in range(12):
        entries.append(("Vec%d" % (c + 1), lst([row[c] for row in table])))
    return tagged("SourcePerformance", entries)


def population_stability():
    n = 60
    labels = ["%d - %d" % (100 + 5 * i, 104 + 5 * i) for i in range(n - 1)] + ["Totals"]
    entries = [("bankName", "First Prairie Savings Bank"), ("characteristic", "Total Score"),
               ("startDate", "January 1, 2024"), ("endDate", "March 31, 2024"),
               ("stabilityIndex", "0.0123"), ("product", "Auto Loan"), ("Vec1", lst(labels)),
               ("Vec2", lst([str(12345 + i) for i in range(n)])), ("Vec3", lst(["3.456"] * n)),
               ("Vec4", lst(["0"] * n)), ("Vec5", lst(["7"] * n)), ("Vec6", lst(["12.5"] * n)),
               ("Vec7", lst(["100"] * n)), ("Vec8", lst(["2,000"] * n)), ("Vec9", lst(["n/a"] * n)),
               ("Vec10", lst(["1.5"] * (n - 2)))]
    return tagged("PopulationStability", entries)


write("PrintOverrideTracking.txt", override_tracking())
write("PrintCharacteristicAnalysis.txt", characteristic_analysis())
write("PrintSourcePerformance.txt", source_performance())
write("PrintPopulationStability.txt", population_stability())
