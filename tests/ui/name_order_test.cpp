// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NameOrder.h"

namespace {

struct OrderCase {
    const char* name;
    // The order must be strict: no two names in a case may compare equal, so a name cannot appear
    // twice.
    std::vector<std::string> sorted;  // as the lists show them
};

class NameOrderTest : public testing::TestWithParam<OrderCase> {};

// Every pair in the expected order compares so, both ways round, and sorting any order of the
// names gives the expected one.
TEST_P(NameOrderTest, SortsAsPeopleExpect) {
    const std::vector<std::string>& sorted = GetParam().sorted;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(vyxui::compareNames(sorted[i], sorted[i]), 0) << sorted[i];
        // All pairs are compared, not just neighbours, so an order that holds from each name to
        // the next but fails further apart is caught too. Four names give six pairs.
        for (std::size_t k = i + 1; k < sorted.size(); ++k) {
            EXPECT_LT(vyxui::compareNames(sorted[i], sorted[k]), 0)
                << sorted[i] << " before " << sorted[k];
            EXPECT_GT(vyxui::compareNames(sorted[k], sorted[i]), 0)
                << sorted[k] << " after " << sorted[i];
        }
    }
    // The names are reversed and then turned by half, so four names 1 2 3 4 start as 2 1 4 3. The
    // start is the same on every run, which makes a failure repeatable.
    std::vector<std::string> shuffled(sorted.rbegin(), sorted.rend());
    std::rotate(shuffled.begin(), shuffled.begin() + shuffled.size() / 2, shuffled.end());
    // Since no two names compare equal, only one sorted result is possible, and lessByName has to
    // agree with compareNames to reach it.
    std::sort(shuffled.begin(), shuffled.end(), vyxui::lessByName);
    EXPECT_EQ(shuffled, sorted);
}

// Digits compare by value wherever they stand: "a2b10" comes before "a10" because 2 is less than
// 10. The very long numbers would overflow a 64-bit integer, so they cannot be compared by
// converting them to one. Case and leading zeros decide only between names otherwise equal, as
// "7", "07" and "007" all stay before "8". "ёлка" falls between "ежи" and "ель", as if spelled
// with "е", though its bytes would put it after "я". In the last case the literal is split before
// "c", which the hex escape would otherwise take as one more digit.
INSTANTIATE_TEST_SUITE_P(
    Names, NameOrderTest,
    testing::Values(
        OrderCase{"NumbersByValue", {"урок 1.txt", "урок 2.txt", "урок 10.txt", "урок 100.txt"}},
        OrderCase{"CaseIgnored", {"alpha.txt", "Beta.txt", "gamma.txt", "ДЕЛА.txt", "дом.txt"}},
        OrderCase{"CaseAloneDecidesLast", {"A.txt", "a.txt", "b.txt"}},
        OrderCase{"LeadingZerosBesideTheirValue", {"7.txt", "07.txt", "007.txt", "8.txt"}},
        OrderCase{"NumbersLongerThanAnyInteger",
                  {"99999999999999999999999.txt", "100000000000000000000000.txt"}},
        OrderCase{"NumbersInsideAndAtTheEnd", {"a2b", "a2b3", "a2b10", "a10", "b"}},
        OrderCase{"ShorterNameFirst", {"list", "list 2", "list.txt"}},
        OrderCase{"YoWithYe", {"ежи", "ёлка", "ель", "если", "яма"}},
        OrderCase{"DigitsBeforeLetters", {"1 урок", "10 урок", "a", "z", "а", "я"}},
        OrderCase{"UkrainianAndBelarusianLettersAfterTheirs",
                  {"гора", "ґанок", "дім", "ель", "єдність", "жук", "игра", "Ігор", "їжак", "йод",
                   "урок", "ўрок", "фа"}},
        // A folder of many kinds of names, as vyxconv.exe lists what "*.txt" matches.
        OrderCase{"AFolderOfManyScripts",
                  {"(draft).txt",
                   "-notes.txt",
                   "7.txt",
                   "007.txt",
                   "08.txt",
                   "9.txt",
                   "10.txt",
                   "99999999999999999999998.txt",
                   "A.txt",
                   "a.txt",
                   "a1.txt",
                   "A2.txt",
                   "a10.txt",
                   "a10b.txt",
                   "ab.txt",
                   "Lesson 2.txt",
                   "lesson 10 (2).txt",
                   "Lesson 10.txt",
                   "lesson 10a.txt",
                   "Zebra.txt",
                   "zebra2.txt",
                   "Ärger.txt",
                   "Łódź.txt",
                   "łódź2.txt",
                   "Άλφα.txt",
                   "βήτα.txt",
                   "Ωμέγα.txt",
                   "Азбука.txt",
                   "Ёж.txt",
                   "ежи.txt",
                   "Жук.txt",
                   "урок 1.txt",
                   "Урок 2.txt",
                   "урок 10 (копия).txt",
                   "Урок 10.txt",
                   "урок 10.txt",
                   "Я.txt",
                   "\xFF.txt"}},
        OrderCase{"NotUtf8Last",
                  {"abc", "zzz",
                   "\xC0\xE1"
                   "c"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

}  // namespace
