// SPDX-License-Identifier: MIT
// The order file names are listed in: case ignored, numbers by value, the same everywhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file_name_order.h"

namespace {

// Names in the order people expect them; every pair is checked both ways, so that the
// order is strict as well as right.
const std::vector<std::string> kOrdered = {
    "(draft).txt",
    "-notes.txt",
    // Numbers by value, whatever their length; equal values by their bytes.
    "007.txt",
    "7.txt",
    "08.txt",
    "9.txt",
    "10.txt",
    "99999999999999999999998.txt",
    "99999999999999999999999.txt",
    "100000000000000000000000.txt",
    // Latin letters, case ignored; a name that ends first comes first.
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
    // Greek, then Cyrillic.
    "Άλφα.txt",
    "βήτα.txt",
    "Ωμέγα.txt",
    "Азбука.txt",
    "ежи.txt",
    "Ёж.txt",
    "єдність.txt",
    "Жук.txt",
    "игра.txt",
    "Ігор.txt",
    "їжак.txt",
    "йод.txt",
    "урок 1.txt",
    "Урок 2.txt",
    "урок 10 (копия).txt",
    "Урок 10.txt",
    "урок 10.txt",
    "ўрок.txt",
    "Я.txt",
    // Bytes that are not UTF-8 have a place too.
    "\xFF.txt",
};

TEST(FileNameOrder, PutsNamesWherePeopleExpectThem) {
    for (std::size_t i = 0; i < kOrdered.size(); ++i) {
        EXPECT_FALSE(vyxconv::fileNameLess(kOrdered[i], kOrdered[i])) << kOrdered[i];
        for (std::size_t j = i + 1; j < kOrdered.size(); ++j) {
            EXPECT_TRUE(vyxconv::fileNameLess(kOrdered[i], kOrdered[j]))
                << kOrdered[i] << " before " << kOrdered[j];
            EXPECT_FALSE(vyxconv::fileNameLess(kOrdered[j], kOrdered[i]))
                << kOrdered[j] << " not before " << kOrdered[i];
        }
    }
}

TEST(FileNameOrder, SortsAShuffledFolderBackIntoOrder) {
    std::vector<std::string> names = kOrdered;
    std::reverse(names.begin(), names.end());
    std::rotate(names.begin(), names.begin() + names.size() / 3, names.end());
    std::sort(names.begin(), names.end(), vyxconv::fileNameLess);
    EXPECT_EQ(names, kOrdered);
}

}  // namespace
