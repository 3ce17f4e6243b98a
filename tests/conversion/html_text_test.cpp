// SPDX-License-Identifier: MIT
// The text of an Anki field that is HTML: tags, character references (every named one of HTML5
// and the numeric ones, nothing that only looks like one), sounds, blanks at the ends; in time
// that grows with the field alone.

#include <gtest/gtest.h>

#include "walk/html_text.h"

namespace vyxtest {
namespace {

struct HtmlCase {
    const char* label;
    std::string html;
    std::string text;
};

void PrintTo(const HtmlCase& c, std::ostream* out) {
    *out << c.label;
}

class HtmlText : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlText, IsTheFieldsText) {
    EXPECT_EQ(vyx::htmlToText(GetParam().html), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HtmlText,
    ::testing::Values(
        HtmlCase{"Tags", "<b>cat</b><br>кошка<div>x</div>", "cat\nкошка\nx"},
        HtmlCase{"CommonNames", "&lt;a&gt; &amp; &quot;b&quot; &hellip;", "<a> & \"b\" …"},
        HtmlCase{"RareNames", "&CounterClockwiseContourIntegral;&Yuml;&euro;", "∳Ÿ€"},
        HtmlCase{"TwoCharacters", "&NotEqualTilde;", "\u2242\u0338"},
        HtmlCase{"UnknownName", "&notaname; &amp", "&notaname; &amp"},
        HtmlCase{"NamesAreCaseSensitive", "&AMP;&Amp;", "&&Amp;"},
        HtmlCase{"Numeric", "&#65;&#x42;&#X43;&#x00000044;&#0000069;", "ABCDE"},
        HtmlCase{"NotNumeric", "&# 65;&#+65;&#-65;&#x;&#;&#6x5;",
                 "&# 65;&#+65;&#-65;&#x;&#;&#6x5;"},
        HtmlCase{"NoCharacter", "&#0;&#xD800;&#1114112;&#x110000;",
                 "&#0;&#xD800;&#1114112;&#x110000;"},
        HtmlCase{"Sound", "cat[sound:cat.mp3] [sound:x]", "cat"},
        HtmlCase{"UnclosedSound", "cat [sound:cat.mp3 and more", "cat [sound:cat.mp3 and more"},
        HtmlCase{"NonBreakingSpacesAtTheEnds", "&nbsp;&nbsp; a&nbsp;b &nbsp;", "a\u00A0b"},
        HtmlCase{"OnlySpaces", "&nbsp; &nbsp;", ""}),
    [](const ::testing::TestParamInfo<HtmlCase>& info) { return std::string(info.param.label); });

// Fields that took seconds a megabyte, each "&" or "&nbsp;" searched to the end.
TEST(HtmlText, LongRunsComeThroughWhole) {
    const std::string ampersands(1 << 20, '&');
    EXPECT_EQ(vyx::htmlToText(ampersands), ampersands);
    std::string spaces;
    for (int i = 0; i < 100000; ++i) {
        spaces += "&nbsp;";
    }
    EXPECT_EQ(vyx::htmlToText(spaces + "x" + spaces), "x");
    std::string sounds;
    for (int i = 0; i < 100000; ++i) {
        sounds += "[sound:";
    }
    EXPECT_EQ(vyx::htmlToText(sounds + "]"), "");
}

}  // namespace
}  // namespace vyxtest
