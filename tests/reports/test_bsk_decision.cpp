// The decision sections of the version-5 summary sheet (PrintBSK).
#include <gtest/gtest.h>

#include "test_bsk_support.h"

using namespace qv::reports;

TEST(BskDecision, Placeholder) {
    qvtest::WorkFolder work;
    const bsktest::Pages pages = bsktest::pageTexts(bsktest::boardingV5({{"anRefId", "R-1"}}));
    EXPECT_EQ(pages.texts.size(), 1u);
}
