// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "ApplicationTitle.h"
#include "ProgressScale.h"

namespace {

template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

struct TitleCase {
    const char* name;
    const char* executablePath;
    const char* title;
};

class ApplicationTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, FollowsTheExecutablesName) {
    EXPECT_EQ(vyxui::applicationTitle(GetParam().executablePath), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ApplicationTitleTest,
    testing::Values(TitleCase{"Plain", "/usr/bin/vyxgen", "Vyxgen"},
                    TitleCase{"NoDirectory", "vyxgen", "Vyxgen"},
                    TitleCase{"UpperCase", "/opt/VYXGEN", "Vyxgen"},
                    TitleCase{"Extension", "/opt/vyxGen.exe", "Vyxgen"},
                    TitleCase{"CutAtTheFirstDot", "/opt/vyx.gen.exe", "Vyx"},
                    TitleCase{"DotsInTheDirectory", "/opt/v1.3/vyxgen", "Vyxgen"},
                    TitleCase{"Cyrillic", "/opt/кАРТОЧКИ", "Карточки"},
                    TitleCase{"Digit", "/opt/2GO", "2go"}, TitleCase{"Greek", "/opt/ΑΒΓ", "Αβγ"},
                    TitleCase{"YoAndLatin1", "/opt/ЁЖИК-ÄÖ", "Ёжик-äö"},
                    TitleCase{"NotUtf8",
                              "/opt/\xC0\xFF"
                              "ABC",
                              "\xC0\xFF"
                              "abc"},
                    TitleCase{"DotFirst", "/opt/.vyxgen", ""}),
    caseName<TitleCase>);

struct ScaleCase {
    const char* name;
    std::uint64_t position;
    std::uint64_t maximum;
    int barValue;
    int barMaximum;
};

class ProgressScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ProgressScaleTest, FitsTheBar) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(vyxui::barMaximum(c.maximum), c.barMaximum);
    EXPECT_EQ(vyxui::barValue(c.position, c.maximum), c.barValue);
}

constexpr std::uint64_t kIntMax = INT_MAX;

INSTANTIATE_TEST_SUITE_P(
    Positions, ProgressScaleTest,
    testing::Values(ScaleCase{"Start", 0, 100, 0, 100}, ScaleCase{"Middle", 57, 100, 57, 100},
                    ScaleCase{"End", 100, 100, 100, 100},
                    ScaleCase{"PastTheEndIsFull", 103, 100, 100, 100},
                    ScaleCase{"LargestUnscaled", kIntMax, kIntMax, INT_MAX, INT_MAX},
                    ScaleCase{"OneBitTooLarge", kIntMax + 1, kIntMax + 1, 1 << 30, 1 << 30},
                    ScaleCase{"HalfOfScaled", (kIntMax + 1) / 2, kIntMax + 1, 1 << 29, 1 << 30},
                    ScaleCase{"HalfOfLargest", UINT64_MAX / 2, UINT64_MAX, (1 << 30) - 1, INT_MAX},
                    ScaleCase{"Largest", UINT64_MAX, UINT64_MAX, INT_MAX, INT_MAX},
                    ScaleCase{"EmptyTextStart", 0, 0, 0, 1},  // never the busy animation
                    ScaleCase{"EmptyTextPastTheEnd", 1, 0, 1, 1}),
    caseName<ScaleCase>);

}  // namespace
