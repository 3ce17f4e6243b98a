// SPDX-License-Identifier: MIT
#include "rows/column_titles.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "decode/utf8.h"

namespace vyx {

namespace {

// Titles of the sides, lower case.
const char* const kSideTitles[] = {
    // English
    "english",
    "russian",
    "german",
    "french",
    "spanish",
    "italian",
    "ukrainian",
    "polish",
    "portuguese",
    "chinese",
    "japanese",
    "korean",
    "turkish",
    "latin",
    "greek",
    "language",
    "word",
    "words",
    "term",
    "terms",
    "translation",
    "translations",
    "definition",
    "definitions",
    "meaning",
    "meanings",
    "front",
    "back",
    "question",
    "answer",
    "phrase",
    "phrases",
    "expression",
    "foreign",
    "native",
    "source",
    "target",
    "side",
    "text",
    "vocabulary",
    "original",
    // Russian
    "английский",
    "русский",
    "немецкий",
    "французский",
    "испанский",
    "итальянский",
    "украинский",
    "польский",
    "китайский",
    "японский",
    "язык",
    "англ",
    "рус",
    "нем",
    "англ.",
    "рус.",
    "нем.",
    "слово",
    "слова",
    "перевод",
    "переводы",
    "термин",
    "термины",
    "определение",
    "значение",
    "вопрос",
    "ответ",
    "фраза",
    "фразы",
    "выражение",
    "лицевая",
    "оборотная",
    "сторона",
    "оригинал",
    "английское",
    "русское",
    "на",
    "английском",
    "русском",
    // Ukrainian
    "англійська",
    "російська",
    "українська",
    "німецька",
    "переклад",
    "значення",
    "питання",
    "відповідь",
    // German
    "deutsch",
    "englisch",
    "russisch",
    "französisch",
    "spanisch",
    "wort",
    "wörter",
    "übersetzung",
    "bedeutung",
    "begriff",
    "vorderseite",
    "rückseite",
    "frage",
    "antwort",
    // French
    "français",
    "anglais",
    "russe",
    "allemand",
    "espagnol",
    "mot",
    "mots",
    "traduction",
    "définition",
    "sens",
    "recto",
    "verso",
    // Spanish
    "español",
    "inglés",
    "ruso",
    "alemán",
    "francés",
    "palabra",
    "palabras",
    "traducción",
    "definición",
    "significado",
    "pregunta",
    "respuesta",
};

// Titles of columns that are no side.
const char* const kNotesTitles[] = {
    "notes",      "note",     "comment",       "comments",      "example",        "examples",
    "tags",       "tag",      "transcription", "pronunciation", "part of speech", "extra",
    "context",    "sentence", "примечание",    "примечания",    "комментарий",    "комментарии",
    "пример",     "примеры",  "теги",          "метки",         "транскрипция",   "произношение",
    "часть речи", "контекст", "приклад",       "примітка",      "notizen",        "beispiel",
    "anmerkung",  "exemple",  "remarque",      "ejemplo",       "notas",
};

// Lower case for ASCII and the Cyrillic and Latin-1 letters the titles hold.
std::string lower(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        // Each call must move `at` past the character it reads, since nothing else in the loop
        // advances it.
        std::uint32_t c = nextCodePoint(text, at);
        if (c >= 'A' && c <= 'Z') {
            c += 'a' - 'A';
        } else if (c >= 0x410 && c <= 0x42F) {
            // The small letters lie 0x20 above the capitals: Р, 0x420, becomes р, 0x440.
            c += 0x20;  // А..Я
        } else if (c >= 0x400 && c <= 0x40F) {
            // This block's small letters lie 0x50 higher, not 0x20: Ё, 0x401, becomes ё, 0x451.
            c += 0x50;  // Ѐ..Џ: Ё, Є, І, Ї…
        } else if (c == 0x490) {
            c = 0x491;  // Ґ
        } else if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
            // Ü, 0xDC, becomes ü, 0xFC. 0xD7 is left out because it is the multiplication sign,
            // and adding 0x20 would turn it into the division sign.
            c += 0x20;
        }
        char character[4];
        // `appendUtf8` returns the end of what it wrote, so the difference is the character's
        // length in bytes.
        out.append(character, appendUtf8(character, c) - character);
    }
    return out;
}

// The result is a view into `text`, valid only as long as its bytes are. The blanks are all ASCII,
// so cutting byte by byte cannot split a UTF-8 character.
std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t:*";
    const std::size_t first = text.find_first_not_of(blanks);
    // With nothing but blanks `first` is npos, and `substr` would throw.
    if (first == std::string_view::npos) {
        return {};
    }
    // For " Word: " the first kept byte is 1 and the last is 4, which gives a length of 4: "Word".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Compares whole strings exactly, so an entry with a capital letter in it would never match the
// lowered text. `N` is deduced, so titles can be added without changing a count.
template <std::size_t N>
bool listed(const char* const (&titles)[N], const std::string& text) {
    return std::find(std::begin(titles), std::end(titles), text) != std::end(titles);
}

bool known(const std::string& text) {
    return listed(kSideTitles, text) || listed(kNotesTitles, text);
}

}  // namespace

bool isColumnTitle(std::string_view cell) {
    const std::string text = lower(trimmed(cell));
    // The size is in bytes, not letters: 60 bytes hold only 30 Cyrillic letters.
    if (text.empty() || text.size() > 60) {
        return false;
    }
    // The whole text goes first because some titles hold words that are not titles alone: "part of
    // speech" would fail on "of" below.
    if (known(text)) {
        return true;
    }
    // Words that all are titles: "English word", "Russian translation", "Side 1".
    std::size_t start = 0;
    // Set once a word that is not a number is found, so that "1" or "10-12" alone is no title.
    bool any = false;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" -/()", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Neighbouring separators leave empty pieces, as between the space and the bracket in
        // "word (english)". They are skipped, as an empty word would pass for a number.
        if (end > start) {
            const std::string word = text.substr(start, end - start);
            const bool number = word.find_first_not_of("0123456789") == std::string::npos;
            if (!number && !known(word)) {
                return false;
            }
            any = any || !number;
        }
        // After the last word this lies past the end of the text, which ends the loop.
        start = end + 1;
    }
    return any;
}

// Matches the whole cell only, without the word-by-word pass of `isColumnTitle`: "Notes 1" is a
// column title there but no notes title here.
bool isNotesTitle(std::string_view cell) {
    return listed(kNotesTitles, lower(trimmed(cell)));
}

}  // namespace vyx
