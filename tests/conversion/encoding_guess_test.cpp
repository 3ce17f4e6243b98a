// SPDX-License-Identifier: MIT
// The encoding guess for word lists without a mark that are not UTF-8: short realistic lists
// in every encoding it tells apart, the close calls (3 lines, Cyrillic only in the name, all
// capitals, KOI8-R against KOI8-U, typographic signs), and that a windows-1251 list never
// comes out as anything else.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decode/code_pages.h"
#include "decode/encoding_guess.h"
#include "vyx/encodings.h"

namespace {

using E = vyx::TextEncoding;

std::u32string codePoints(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out += c;
        i += length;
    }
    return out;
}

// `utf8` in `encoding`, written with the library's own tables; empty (and a failure) when the
// encoding lacks one of its characters.
std::string encoded(std::string_view utf8, E encoding) {
    std::string out;
    for (const char32_t c : codePoints(utf8)) {
        if (encoding == E::Utf16LittleEndian || encoding == E::Utf16BigEndian) {
            const char high = static_cast<char>(c >> 8);
            const char low = static_cast<char>(c & 0xFF);
            out +=
                encoding == E::Utf16LittleEndian ? std::string{low, high} : std::string{high, low};
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const std::uint16_t* high = vyx::codePageHighHalf(encoding);
        int byte = 0x80;
        while (byte <= 0xFF && high[byte - 0x80] != c) {
            ++byte;
        }
        if (byte > 0xFF) {
            ADD_FAILURE() << vyx::encodingName(encoding) << " has no U+" << std::hex
                          << static_cast<unsigned>(c);
            return {};
        }
        out += static_cast<char>(byte);
    }
    return out;
}

struct Row {
    const char* label;
    E encoding;        // the list is written in
    const char* text;  // UTF-8
    E expected;        // the guess, confident
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.label;
}

class GuessTest : public ::testing::TestWithParam<Row> {};

TEST_P(GuessTest, NamesTheEncodingConfidently) {
    const std::string bytes = encoded(GetParam().text, GetParam().encoding);
    ASSERT_FALSE(bytes.empty());
    const vyx::EncodingGuess guess = vyx::guessEncoding(bytes);
    EXPECT_EQ(vyx::encodingName(guess.encoding),
              std::string(vyx::encodingName(GetParam().expected)));
    EXPECT_TRUE(guess.confident);
}

constexpr const char* kAnimals = "Животные\r\ncat\tкошка\r\ndog\tсобака\r\n";
constexpr const char* kFood = "Food\r\nbread\tхлеб\r\nmilk\tмолоко\r\n";
constexpr const char* kCapitals = "ЖИВОТНЫЕ\r\nCAT\tКОШКА\r\nDOG\tСОБАКА\r\nHORSE\tЛОШАДЬ\r\n";
constexpr const char* kCapitalised = "Words\r\ntongue\tЯзык\r\nskin\tКожа\r\nhedgehog\tЁж\r\n";
constexpr const char* kNameOnly =
    "Фразовые глаголы\r\nto give up\tto stop trying\r\nto put off\tto postpone\r\n";
constexpr const char* kUkrainian = "Українська\r\ncat\tкіт\r\nhedgehog\tїжак\r\nbutton\tґудзик\r\n";
constexpr const char* kGerman = "Deutsch\r\ngirl\tdas Mädchen\r\nstreet\tdie Straße\r\n";

INSTANTIATE_TEST_SUITE_P(
    ShortLists, GuessTest,
    ::testing::Values(
        Row{"windows1251", E::Windows1251, kAnimals, E::Windows1251},
        Row{"windows1251Capitals", E::Windows1251, kCapitals, E::Windows1251},
        Row{"windows1251NameOnly", E::Windows1251, kNameOnly, E::Windows1251},
        Row{"windows1251Ukrainian", E::Windows1251, kUkrainian, E::Windows1251},
        Row{"windows1251Typographic", E::Windows1251,
            "Книги\r\n“War and Peace”\t«Война и мир»\r\nwell-known\tизвестный – знаменитый\r\n"
            "to wait…\tждать…\r\nNo. 5\t№ 5\r\n",
            E::Windows1251},
        Row{"koi8r", E::Koi8R, kAnimals, E::Koi8R}, Row{"koi8rFood", E::Koi8R, kFood, E::Koi8R},
        Row{"koi8rCapitals", E::Koi8R, kCapitals, E::Koi8R},
        Row{"koi8rCapitalised", E::Koi8R, kCapitalised, E::Koi8R},
        Row{"koi8rNameOnly", E::Koi8R, kNameOnly, E::Koi8R},
        // KOI8-U differs from KOI8-R only in і, ї, є, ґ: a Russian list reads the same in both
        // and is named KOI8-R, a Ukrainian one is told apart by those letters.
        Row{"koi8uRussian", E::Koi8U, kAnimals, E::Koi8R},
        Row{"koi8uUkrainian", E::Koi8U, kUkrainian, E::Koi8U},
        Row{"cp866", E::Cp866, kAnimals, E::Cp866}, Row{"cp866Food", E::Cp866, kFood, E::Cp866},
        Row{"cp866Capitals", E::Cp866, kCapitals, E::Cp866},
        Row{"cp866NameOnly", E::Cp866, kNameOnly, E::Cp866},
        Row{"iso8859_5", E::Iso8859_5, kAnimals, E::Iso8859_5},
        Row{"iso8859_5Food", E::Iso8859_5, kFood, E::Iso8859_5},
        Row{"iso8859_5Capitals", E::Iso8859_5, kCapitals, E::Iso8859_5},
        Row{"iso8859_5NameOnly", E::Iso8859_5, kNameOnly, E::Iso8859_5},
        // Mac Cyrillic has windows-1251's small letters but for я, and its capitals elsewhere.
        Row{"macCyrillic", E::MacCyrillic, kAnimals, E::MacCyrillic},
        Row{"macCyrillicCapitalised", E::MacCyrillic, kCapitalised, E::MacCyrillic},
        Row{"macCyrillicYa", E::MacCyrillic, "Words\r\nfrog\tлягушка\r\nweek\tнеделя\r\n",
            E::MacCyrillic},
        Row{"macCyrillicTypographic", E::MacCyrillic,
            "Книги\r\n“War and Peace”\t«Война и мир»\r\nwell-known\tизвестный – знаменитый\r\n",
            E::MacCyrillic},
        Row{"windows1252German", E::Windows1252, kGerman, E::Windows1252},
        Row{"windows1252OneUmlaut", E::Windows1252, "Lektion 4\r\nto open\töffnen\r\n",
            E::Windows1252},
        Row{"windows1252GermanCapitals", E::Windows1252,
            "WÖRTER\r\nFOR\tFÜR\r\nOVER\tÜBER\r\nBEER\tDAS BIER\r\n", E::Windows1252},
        Row{"windows1252French", E::Windows1252,
            "Français\r\npupil\tl'élève\r\nsister\tla sœur\r\nalready\tdéjà\r\n", E::Windows1252},
        Row{"utf16le", E::Utf16LittleEndian, kAnimals, E::Utf16LittleEndian},
        Row{"utf16be", E::Utf16BigEndian, kAnimals, E::Utf16BigEndian},
        Row{"utf16leRussianOnly", E::Utf16LittleEndian, "Кошка", E::Utf16LittleEndian},
        Row{"utf16beRussianOnly", E::Utf16BigEndian, "Кошка", E::Utf16BigEndian},
        Row{"utf16leAscii", E::Utf16LittleEndian, "Verbs\r\nto go\tgehen\r\n",
            E::Utf16LittleEndian},
        Row{"utf16beGerman", E::Utf16BigEndian, kGerman, E::Utf16BigEndian}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.label); });

// Lists whose readings in windows-1251 and in the guessed encoding are alike: nothing to
// tell, so no reason to leave the ANSI code page.
TEST(Guess, NothingToTellIsWeak) {
    for (const std::string& bytes :
         {std::string(), std::string("Name\r\ncat\tdog\r\n"), std::string("\r\n\t\r\n")}) {
        EXPECT_FALSE(vyx::guessEncoding(bytes).confident) << bytes;
    }
}

// UTF-16 is told by its units, not by the letters; a stray NUL in single-byte text, or a
// lone byte at the end of UTF-16, changes nothing.
TEST(Guess, Utf16ByItsUnits) {
    const std::string little = encoded(kAnimals, E::Utf16LittleEndian);
    EXPECT_EQ(vyx::guessEncoding(little.substr(0, little.size() - 1)).encoding,
              E::Utf16LittleEndian);
    const std::string single = encoded(kAnimals, E::Koi8R) + std::string(1, '\0');
    EXPECT_EQ(vyx::guessEncoding(single).encoding, E::Koi8R);
}

// Only the first kEncodingGuessWindow bytes count: letters past them are not looked at.
TEST(Guess, LooksAtTheWindowOnly) {
    std::string lines;
    while (lines.size() < vyx::kEncodingGuessWindow) {
        lines += "cat\tdog\r\n";
    }
    const std::string koi8 = encoded(kAnimals, E::Koi8R);
    EXPECT_FALSE(vyx::guessEncoding(lines + koi8).confident);
    const vyx::EncodingGuess guess = vyx::guessEncoding(koi8 + lines);
    EXPECT_EQ(guess.encoding, E::Koi8R);
    EXPECT_TRUE(guess.confident);
}

// Russian words and signs as lists hold them: rare letter pairs, words of one letter, lone ъ,
// ы and ь, abbreviations, camel case, Latin look-alikes typed for Cyrillic letters. Each is
// tried as written, capitalised and in capitals, in three small lists: with an English name,
// with a Russian one, and beside a second Russian word.
constexpr const char* kRussianWords[] = {
    "кот",      "ёж",        "я",           "моя",     "твоя",    "яйцо",   "язык",
    "лягушка",  "неделя",    "съезд",       "объём",   "подъезд", "мышь",   "ночь",
    "рожь",     "вьюга",     "семья",       "жюри",    "парашют", "щука",   "щётка",
    "цыплёнок", "хвощ",      "эхо",         "это",     "юла",     "юг",     "ёлка",
    "йогурт",   "фейерверк", "шоссе",       "экзамен", "иней",    "айва",   "аэропорт",
    "шёпот",    "чей",       "чьё",         "вы",      "мы",      "ты",     "он",
    "в",        "с",         "к",           "и",       "у",       "о",      "а",
    "да",       "нет",       "уже",         "ещё",     "февраль", "мебель", "компьютер",
    "интервью", "бульон",    "медвежонок",  "жёлудь",  "пьеса",   "вьюн",   "сэр",
    "мэр",      "пэр",       "ъ",           "ь",       "ы",       "эй",     "ой",
    "ай",       "ух",        "США",         "ООН",     "СССР",    "МГУ",    "ГОСТ",
    "ЖКХ",      "ВКонтакте", "МакДональдс", "Mосква",  "cтол",    "айФон",  "№",
    "«да»",     "“нет”",     "–",           "—",       "…",       "°C",
};

std::string utf8(const std::u32string& points) {
    std::string out;
    for (const char32_t c : points) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

char32_t capital(char32_t c) {
    return c >= 0x430 && c <= 0x44F ? c - 0x20 : c == 0x451 ? 0x401 : c;
}

std::string capitalised(const std::string& word) {
    std::u32string points = codePoints(word);
    if (!points.empty()) {
        points[0] = capital(points[0]);
    }
    return utf8(points);
}

std::string inCapitals(const std::string& word) {
    std::u32string points = codePoints(word);
    for (char32_t& c : points) {
        c = capital(c);
    }
    return utf8(points);
}

TEST(Guess, Windows1251ListIsNeverAnotherEncoding) {
    int confident = 0;
    int lists = 0;
    for (const char* word : kRussianWords) {
        for (const std::string& form : {std::string(word), capitalised(word), inCapitals(word)}) {
            for (const std::string& text :
                 {"Words\r\nword\t" + form + "\r\n", "Слова\r\nword\t" + form + "\r\n",
                  "Слова\r\n" + form + "\tword\r\nbook\tкнига\r\n"}) {
                const std::string bytes = encoded(text, E::Windows1251);
                const vyx::EncodingGuess guess = vyx::guessEncoding(bytes);
                ++lists;
                confident += guess.confident;
                EXPECT_TRUE(guess.encoding == E::Windows1251 || !guess.confident)
                    << text << " read as " << vyx::encodingName(guess.encoding);
            }
        }
    }
    // Most of them are told, not just left in the ANSI code page.
    EXPECT_GT(confident, lists * 3 / 4);
}

}  // namespace
