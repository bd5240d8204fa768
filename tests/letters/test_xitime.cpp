/*
 * Table tests for the time helpers. toHNS turns clock text, with or without an am/pm marker, into
 * six digits of hours, minutes and seconds, or into empty text when the form is refused.
 * isValidTime and isValidHNS judge whole texts. The last test fixes the platform test clock,
 * checks that a fresh XITime and setNow both read it, and then clears the override.
 */
#include <gtest/gtest.h>

#include <string>

#include "letters/engine/Xitime.h"
#include "platform/vcl/Clock.h"

namespace {

struct HnsCase {
    std::string clock;
    std::string hns;
};

class XITimeToHNS : public ::testing::TestWithParam<HnsCase> {};

TEST_P(XITimeToHNS, Converts) {
    // Streaming the clock text names the failing case in the report.
    EXPECT_EQ(XITime::toHNS(GetParam().clock), GetParam().hns) << GetParam().clock;
}

INSTANTIATE_TEST_SUITE_P(Cases, XITimeToHNS,
                         ::testing::Values(HnsCase{"9:30 pm", "213000"}, HnsCase{"12:15 am", "001500"},
                                           HnsCase{"12:15 pm", "121500"}, HnsCase{"1:30pm", "133000"},
                                           HnsCase{"9:5", "090500"}, HnsCase{"0930", ""},
                                           HnsCase{"9:05:07", "090507"}, HnsCase{"23:59:59", "235959"},
                                           HnsCase{"x:30", "003000"},
                                           // An empty minutes part leaves the text too short.
                                           HnsCase{"9:", ""}, HnsCase{"9:05:", ""},
                                           // More than two colons: taken as it stands.
                                           HnsCase{"10:20:30:40", "102030"}, HnsCase{"1:2:3:4", ""},
                                           // A huge hour neither overflows nor passes.
                                           HnsCase{"2147483647:00 pm", ""}));

struct ValidCase {
    std::string text;
    bool validTime;
};

class XITimeValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(XITimeValid, IsValidTime) {
    EXPECT_EQ(XITime::isValidTime(GetParam().text), GetParam().validTime) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, XITimeValid,
                         ::testing::Values(ValidCase{"24:00", false}, ValidCase{"23:59:59", true},
                                           ValidCase{"0:00", true}, ValidCase{"12:60", false},
                                           ValidCase{"11:59:60", false}, ValidCase{"ab:cd", false},
                                           ValidCase{"11:30 pm", true}, ValidCase{"12:00 pm", true},
                                           ValidCase{"-3:00", false}, ValidCase{"0930", false}));

TEST(XITime, ValidHNSNeedsSixCharactersInRange) {
    // The text needs exactly six digits: five or seven characters fail, and so does a letter in
    // place of a digit.
    EXPECT_TRUE(XITime::isValidHNS("000000"));
    EXPECT_TRUE(XITime::isValidHNS("235959"));
    EXPECT_FALSE(XITime::isValidHNS("240000"));
    EXPECT_FALSE(XITime::isValidHNS("23595"));
    EXPECT_FALSE(XITime::isValidHNS("2359590"));
    EXPECT_FALSE(XITime::isValidHNS("23x959"));
}

TEST(XITime, ConstructedAtTheClockTime) {
    // The clock fixes hour 7, minute 8 and second 9, so the constructor's text is 070809.
    platform::setClockForTests(platform::DateTime{2024, 3, 1, 7, 8, 9, 0});
    XITime t;
    EXPECT_EQ(t.getText(), "070809");
    EXPECT_TRUE(t.isValid());
    platform::setClockForTests(platform::DateTime{2024, 3, 1, 23, 0, 1, 0});
    t.setNow();
    EXPECT_EQ(t.getText(), "230001");
    // Passing nullopt removes the fixed clock, so later tests see the real one.
    platform::setClockForTests(std::nullopt);
}

} // namespace
