#pragma once
// XITime: a time of day held as the text "hhnnss" (24-hour clock, two digits each)
// with a validity flag; turns the clock texts of letter data ("9:30 pm", "13:05:07")
// into that form for the condition functions.
#include <string>
#include <string_view>

class XITime {
public:
    // The current local time (platform clock), valid.
    XITime();
    ~XITime();

    void setNow();
    const std::string& getText() const { return text; }
    bool isValid() const { return valid; }

    // "hhnnss" from a clock text with one or two ":" ("9:5" -> "090500",
    // "9:30 pm" -> "213000", "12:15 am" -> "001500"); "" when it cannot be read.
    static std::string toHNS(std::string_view clockText);
    // Exactly six digits-ish: hours 00-23, minutes and seconds 00-59.
    static bool isValidHNS(std::string_view hns);
    // isValidHNS(toHNS(text)).
    static bool isValidTime(std::string_view clockText);

private:
    std::string text;
    bool valid = false;
};
