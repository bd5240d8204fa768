#!/usr/bin/env python3
"""Writes the vendor XML fixtures of the valuation reports (run from any folder).

Each vendor gets a UTF-8 response, the same response declared and encoded as
windows-1252, and a response cut off in the middle. The responses carry accented
names and more comparables than the reports keep.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OWNER = "Fran\u00e7oise M\u00fcller"
SELLER = "Jos\u00e9 Pe\u00f1a"
CITY = "Saint-R\u00e9my"


def write(name, text, encoding):
    decl = '<?xml version="1.0" encoding="%s"?>\n' % ("UTF-8" if encoding == "utf-8" else "windows-1252")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write((decl + text).encode(encoding))


def both(stem, text):
    write(stem + ".xml", text, "utf-8")
    write(stem + "-1252.xml", text, "cp1252")


def cut(stem, text, marker):
    """The UTF-8 response up to and including the marker's first occurrence."""
    write(stem + "-cut.xml", text[: text.index(marker) + len(marker)], "utf-8")


def el(name, value):
    return "<%s>%s</%s>" % (name, value, name)


# ValuePoint: element texts; thirty comparables, of which the report keeps 25.
def valuepoint():
    subject = "".join(el(k, v) for k, v in [
        ("HouseNo", "12"), ("StreetName", "MAIN"), ("Suffix", "ST"), ("City", "SPRINGFIELD"),
        ("State", "IL"), ("Zipcode", "62701"), ("ZipPlus4", "1234"), ("OwnerName", OWNER),
        ("SellerName", SELLER), ("APN", "14-28-322-044"), ("FullBaths", "2"), ("HalfBaths", "1"),
        ("TotalRooms", "7"), ("Bedrooms", "3")])
    comps = []
    for n in range(1, 31):
        fields = [("CompNumber", str(n)), ("CompStatus", "Sold"), ("Distance", "0.%02d" % n),
                  ("HouseNo", str(100 + n)), ("StreetName", "ELM"), ("City", CITY if n == 2 else "SPRINGFIELD"),
                  ("OwnerName", OWNER if n == 2 else "OWNER %d" % n), ("SalePrice", str(200000 + n * 1000))]
        if n > 25:
            fields.append(("Pool", "Y%d" % n))  # a field the 25th lacks
        comps.append("  <Comp>" + "".join(el(k, v) for k, v in fields) + "</Comp>\n")
    return ("<ValuePointResponse>\n <ValueResults>\n"
            "  <ReportRefNum>  VP-2011   0042 </ReportRefNum>\n"
            "  <Subject>" + subject + "\n"
            "   <LegalDescription><![CDATA[LOT 7  BLK 3  ORIGINAL TOWN]]></LegalDescription>\n"
            '   <SalePrice currency="USD">250000</SalePrice>\n'
            "  </Subject>\n"
            "  <MailingAddress><City>CHICAGO</City></MailingAddress>\n"
            "  <!-- the vendor's model result -->\n"
            "  <EstimatedValue>250000</EstimatedValue><ValuationDate>03/11/2011</ValuationDate>"
            "<Confidence>High</Confidence>\n"
            " </ValueResults>\n <Comparables>\n" + "".join(comps) + " </Comparables>\n"
            "</ValuePointResponse>\n")


# ILS: attributes; twenty comparables, of which the report keeps 15.
def ils():
    avm = [("Borrower", OWNER), ("PropAddress", "12 MAIN ST"), ("PropCity", CITY), ("PropState", "IL"),
           ("OrderDate", "03/11/2011"), ("ReportedOwner", OWNER), ("PropertyAddress", "12 MAIN ST"),
           ("City", "SPRINGFIELD"), ("State", "IL"), ("CensusTract", "0012.00"), ("County", "167"),
           ("SMSA", "7880"), ("DocNum", "1234/56"), ("PropClass", "SFR"), ("YearBuilt", "1962"),
           ("LotSize", "7200"), ("Style", "RANCH"), ("Rooms", "7"), ("GLA", "1850"),
           ("OwnersEstimate", "260000"), ("PriorSalePrice", "180000"), ("PriorSaleDate", "06/1998"),
           ("LowVAlueRange", "235000"), ("HiValueRange", "265000"), ("AssessedValue", "82000"),
           ("ValuationYear", "2011"), ("MeanValueRange", "250000"), ("FinalValue", "250000"),
           ("ConfLevel", "B")]
    attrs = lambda pairs: " ".join('%s="%s"' % kv for kv in pairs)
    comps = "".join('   <Comp %s/>\n' % attrs([
        ("IlsId", "C%d" % n), ("StreetAddress", "%d ELM ST" % (100 + n)), ("Distance", "0.%02d" % n),
        ("Style", "RANCH"), ("Assessment", str(80000 + n)), ("SaleDate", "01/2011"),
        ("SalePrice", str(200000 + n * 1000))] + ([("Seller", SELLER)] if n == 2 else [])) for n in range(1, 21))
    return ('<IlsResponse Version="2.1">\n'
            ' <HeaderInfo ILSRef="ILS-77" CustRef="LN-1001" UserId="%s"/>\n'
            ' <AvmResponse %s>\n  <Comps>\n%s  </Comps>\n'
            "  <FinalValue>999999</FinalValue>\n"
            ' </AvmResponse>\n <ResponseStatus Code="0" Message="OK"/>\n</IlsResponse>\n'
            % (SELLER, attrs(avm), comps))


# C&S Marketing: property pairs per result, HTML tables in CDATA sections.
def prop(key, value):
    return "<PROPERTY><PROPERTYKEY>%s</PROPERTYKEY><PROPERTYVALUE>%s</PROPERTYVALUE></PROPERTY>\n" % (key, value)


def html_tables(tables):
    """One CDATA text: each table is a list of rows of cells."""
    out = ["<HTML><BODY>"]
    for rows in tables:
        out.append("<TABLE>")
        for row in rows:
            out.append("<TR>" + "".join("<TD>%s</TD>" % c for c in row) + "</TR>")
        out.append("</TABLE>\n")
    return "".join(out) + "</BODY></HTML>"


def cns():
    order = "".join(prop(k, v) for k, v in [
        ("ADDRESS", "12 MAIN ST"), ("CITY", CITY), ("ZIP4", ""), ("STATE", "IL"), ("ZIP", "62701"),
        ("ZIPCODE", "62701"), ("OWNER", OWNER)])
    dummy = [["x"]]
    stats = [["Analysis", "Mean", "Median", "Low", "High"],
             ["Sales Prices", "251,000", "249,500", "180,000", "320,000"],
             ["Distances", "0.45", "0.40", "0.10", "0.95"]]
    sales = [["#", "Address", "City", "Date", "Price", "Mortgage", "Distance", "Type"]] + [
        [str(n), "%d ELM ST" % (100 + n), CITY if n == 1 else "SPRINGFIELD", "01/2011",
         str(200000 + n * 1000), "150000", "0.%02d" % n, "SFR"] for n in range(1, 11)]
    netvalue_html = html_tables([dummy] * 4 + [stats] + [dummy] * 2 + [sales])
    hve_html = html_tables([dummy] * 10 + [[["cell%d" % i for i in range(15)]]])
    netvalue = "".join(prop(k, v) for k, v in [
        ("ESTIMATE", "250000"), ("LOWVALUE", "235000"), ("HIGHVALUE", "265000"), ("SCORE", "H")])
    hve = "".join(prop(k, v) for k, v in [
        ("ADDRESS", "PO BOX 9, " + CITY), ("LOWVALUE", "240000.00"), ("ESTIMATE", "$250,000"),
        ("HIGHVALUE", "260,000"), ("SCORE", "87")])
    for n in range(30):
        hve += "".join(prop("COMP_%s%d" % (f, n), v) for f, v in [
            ("FULL_ADDRESS", "%d OAK AVE" % (200 + n)), ("LAST_SALE_DATE", "02/2011"),
            ("ASSESSED_VALUE", str(90000 + n)), ("ZIP", "62701"), ("LAST_SALE_PRICE", str(210000 + n)),
            ("APN", "14-28-%03d" % n)])
    return ("<CNSRESPONSE>\n <ORDER>\n  <STARTED>03/11/2011 2:05 PM</STARTED>\n  <PROPERTIES>\n" + order +
            "  </PROPERTIES>\n </ORDER>\n <RESULTS>\n"
            '  <RESULT ACTIONTYPE="NETVALUE" STATUS="DONE">\n' + netvalue +
            "   <![CDATA[" + netvalue_html + "]]>\n  </RESULT>\n"
            '  <RESULT ACTIONTYPE="HISTORYPRO">\n' + prop("SALES", "3") + "  </RESULT>\n"
            '  <RESULT ACTIONTYPE="HVEXML">\n' + hve + "   <![CDATA[" + hve_html + "]]>\n  </RESULT>\n"
            '  <RESULT ACTIONTYPE="ZIPDEFAULT">\n' + prop("ZIP", "62701") + "  </RESULT>\n"
            " </RESULTS>\n</CNSRESPONSE>\n")


vp, il, cn = valuepoint(), ils(), cns()
both("PrintValuePoint", vp)
cut("PrintValuePoint", vp, "<Comp><CompNumber>3</CompNumber><CompStatus>Sold</CompStatus><Distance>0.0")
both("PrintILS", il)
cut("PrintILS", il, '<Comp IlsId="C4"')  # inside the fourth comparable's start tag
both("PrintCNS", cn)
cut("PrintCNS", cn, "<PROPERTYKEY>LOWVALUE</PROPERTYKEY><PROPERTYVALUE>235")
