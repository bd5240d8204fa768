// The version-5 boarding and credit-bureau summary sheet (PrintBSK): its frame, its
// bureau pages, its index record and its two library roads.
#include <gtest/gtest.h>

#include "test_bsk_support.h"

using namespace qv::reports;

namespace {

class BskSheet : public ::testing::Test {
protected:
    qvtest::WorkFolder work;
};

} // namespace

TEST_F(BskSheet, FrameAndTopBox) {
    const bsktest::Pages pages = bsktest::pageTexts(
        bsktest::boardingV5({{"anRefId", "R-77"}, {"anTtlFinAmt", "12345.6"}, {"anLoanDt", "01/02/2025"}},
                            {qvtest::mapText({{"atLName", "Smith"}, {"atFName", "Ann"}, {"atCIF", "C9"}})}));
    ASSERT_EQ(pages.texts.size(), 1u);
    std::cout << pages.texts[0] << std::endl;
}
