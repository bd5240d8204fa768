#pragma once
// RepUtil: the small formatting jobs of every printed report: amounts and counts with
// thousands separators ("%.2n", "%.0n"), percentages, yes/no texts, address parts,
// the "Printed:" stamp and a rule across the page. Numbers arrive as texts in the
// report data; a text that is no number reads as the caller's default (0 for every
// formatting operation) and nothing is raised. Every amount of every report is read by
// amountValue ("$" and thousands separators removed first: "4,000" is 4000, never 0),
// and every formatter below that takes a text reads it so.
//
// Numbers are written with fixed United States conventions whatever the process
// locale, ties rounded half away from zero (platform/vcl/Format.h).
#include <string>
#include <string_view>

#include "platform/vcl/Messages.h"

class RepUtil {
public:
    std::string dateTimeFormat; // "ddd mm/dd/yyyy h:nnam/pm"

    RepUtil();
    ~RepUtil();

    // " " + text, or "" for an empty text.
    std::string prefixSpace(std::string_view text) const;
    std::string addrSpacePart(std::string_view text) const { return prefixSpace(text); }
    // ", " + text, or "".
    std::string prefixComma(std::string_view text) const;
    // "-" + text, or "" (the ZIP code extension).
    std::string addrDashPart(std::string_view text) const;
    // "" for "", "Yes" when the first character is t, 1, Y or T, otherwise "No".
    std::string yesNo(std::string_view text) const;

    // The text is read by amountValue, then written as noted.
    std::string amountText(std::string_view text) const;          // "%.2n"
    std::string wholeAmountText(std::string_view text) const;     // "%.0n"
    std::string amountTextZeroWhole(std::string_view text) const; // "%.0n" for 0, else "%.2n"
    std::string percentText(std::string_view text) const;         // "%.0n" for 0 and 100, else "%.2n"
    std::string decimalsText(std::string_view text, int decimals) const;
    // amountTextZeroWhole() with "0" in front up to width characters.
    std::string zeroPaddedAmount(std::string_view text, unsigned width) const;

    std::string formatAmount(double value) const;  // "%.2n"
    std::string formatPercent(double value) const; // "%.0n" for 0 and 100, else "%.2n"
    // Whole thousands, rounded down: floor(floor(x) * 0.001).
    std::string thousandsText(double value) const;
    std::string intToText(int value) const;

    // Whole number: leading blanks, a sign, decimal digits or hex after "$" / "0x";
    // anything else, or a value outside 32 bits, gives the default.
    int strToIntDef(std::string_view text, int def) const;
    // Decimal number with "." and an optional exponent, blanks around it allowed;
    // thousands separators, currency signs, letters or an empty text give the default.
    double strToFloatDef(std::string_view text, double def) const;

    std::string digitsOnly(std::string_view text) const;
    std::string removeChar(char c, std::string_view text) const;
    std::string removeCommas(std::string_view text) const { return removeChar(',', text); }
    // An amount as the data may send it ("$1,234.50"): "$" and thousands separators removed.
    std::string amountNumber(std::string_view text) const { return removeCommas(removeChar('$', text)); }
    // The one reading of an amount: its value once amountNumber has cleaned it; what is then
    // no number counts 0.
    double amountValue(std::string_view text) const { return strToFloatDef(amountNumber(text), 0); }

    // A horizontal rule from the left margin to the page width less the right margin,
    // half a line above the current print position; the position is restored, then
    // the writer moves to a new line. A template so that the formatting unit does not
    // depend on the page writer; it is used with platform::PageWriter.
    template <class Writer> void drawRule(Writer& writer) const;

    // The current local date and time in dateTimeFormat, e.g. "Fri 06/24/2011 5:40pm".
    std::string nowText() const;
};

template <class Writer> void RepUtil::drawRule(Writer& writer) const {
    const double x = writer.xPos();
    const double y = writer.yPos();
    const double ruleY = y - 0.5 * writer.lineHeight();
    writer.moveTo(writer.marginLeft(), ruleY);
    writer.lineTo(writer.pageWidth() - writer.marginRight(), ruleY);
    writer.gotoXY(x, y);
    writer.newLine();
    platform::processMessages();
}
