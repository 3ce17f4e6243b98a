// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "ApplicationTitle.h"
#include "FormFit.h"
#include "ProgressScale.h"

namespace {

// Works for any case type with a name member. GoogleTest wants these names unique and made of
// ASCII letters and digits, so keep spaces and punctuation out of them.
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

// The directory goes before the cut at the first dot, so "/opt/v1.3/vyxgen" keeps its whole name
// while "vyx.gen.exe" becomes "Vyx". In NotUtf8 the stray bytes stay and only ASCII letters are
// lowered. Its literals are split because a hex escape would otherwise take in the A, B and C that
// follow.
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
    // The bar's maximum depends on the text's length alone, so it stays put while the position
    // moves.
    EXPECT_EQ(vyxui::barMaximum(c.maximum), c.barMaximum);
    EXPECT_EQ(vyxui::barValue(c.position, c.maximum), c.barValue);
}

// Held in 64 bits so that kIntMax + 1 below is 2^31 and does not overflow an int.
constexpr std::uint64_t kIntMax = INT_MAX;

// Beyond INT_MAX, position and maximum shrink by the same power of two: 2^31 halves to 2^30, and
// UINT64_MAX loses 33 bits to become INT_MAX. A position past the end gives a full bar, and a
// maximum of 0 becomes 1.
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

struct FitCase {
    const char* name;
    double screenScale;
    int workWidth, workHeight;  // device pixels
    double scale;
};

class FormFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(FormFitTest, DrawsTheFormAtTheLargestScaleThatFits) {
    const FitCase& c = GetParam();
    // A common window frame: 8-pixel borders and a 23-pixel caption at 96 DPI, grown with
    // the screen's scale as Windows grows them.
    const int frameWidth = static_cast<int>(16 * c.screenScale);
    // The cast drops fractions: at 1.5 the height is 58.5, taken as 58, the number used in the
    // expected scales below.
    const int frameHeight = static_cast<int>(39 * c.screenScale);
    const double scale =
        vyxui::fittingScale(c.screenScale, c.workWidth, c.workHeight, frameWidth, frameHeight);
    EXPECT_NEAR(scale, c.scale, 0.005);
    // Whatever the scale, the form and its frame fit, where anything can.
    if (c.workHeight > vyxui::kFormHeight / 4 + frameHeight) {
        // The scale comes from a division, so the tiny allowance covers rounding.
        EXPECT_LE(vyxui::kFormHeight * scale + frameHeight, c.workHeight + 1e-9);
        EXPECT_LE(vyxui::kFormWidth * scale + frameWidth, c.workWidth + 1e-9);
    }
}

// The screen's own scale is the upper limit: FullHdAt150 has room for (1040 - 58) / 611, about
// 1.61, yet stays at 1.5. Otherwise the tighter side decides: Narrow gets (700 - 32) / 441, about
// 1.51, though its height would allow more than 3.
INSTANTIATE_TEST_SUITE_P(
    Screens, FormFitTest,
    testing::Values(FitCase{"FullHdAt100", 1.0, 1920, 1040, 1.0},
                    FitCase{"FullHdAt150", 1.5, 1920, 1040, 1.5},
                    // 150% on 1280×800 with a 40-pixel taskbar: about 920 pixels needed.
                    FitCase{"Laptop800At150", 1.5, 1280, 760, (760 - 58) / 611.0},
                    // 125% on 1366×768 with a 40-pixel taskbar.
                    FitCase{"Laptop768At125", 1.25, 1366, 728, (728 - 48) / 611.0},
                    FitCase{"Laptop768At100", 1.0, 1366, 728, 1.0},
                    // Wide but short: the height decides; narrow but tall: the width.
                    FitCase{"Short", 2.0, 3840, 900, (900 - 78) / 611.0},
                    FitCase{"Narrow", 2.0, 700, 2000, (700 - 32) / 441.0},
                    FitCase{"NothingFits", 1.0, 100, 100, 0.25}),
    caseName<FitCase>);

}  // namespace
