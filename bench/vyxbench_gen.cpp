// SPDX-License-Identifier: MIT
// vyxbench_gen: writes a large synthetic word list for timing vyxconv.
//
// The list is a name line, then lines of "word TAB translation": made-up words of Latin and
// Cyrillic letters (with Ё and ё), a few spaces, some punctuation and now and then an
// ampersand or a quote, 3 to 30 characters per field. The same seed gives the same text in
// every encoding; only the bytes differ.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Builds random cards as code points and turns them into bytes only at the last step, so the text
// generator knows nothing of the output encoding. main() parses the options, puts the byte order
// mark and the name line into a buffer, then has makeField() fill both sides of each card and
// Encoder append them. All randomness comes from one Random object, so the order of its draws is
// part of the result: one extra draw changes all text after it. The size is counted in encoded
// bytes, so the same seed yields a different number of cards in different encodings.
enum class Encoding { Utf8Bom, Utf16Le, Utf16Be, Cp1251 };
enum class LineEnd { CrLf, Lf, Cr };

// The values here are the defaults that parseArgs() overwrites. An empty outPath means that no
// output file has been given yet.
struct Options {
    double sizeMb = 100.0;
    Encoding encoding = Encoding::Utf8Bom;
    LineEnd lineEnd = LineEnd::CrLf;
    std::uint64_t seed = 20240601;
    std::string outPath;
};

const char* const kUsage =
    "Usage: vyxbench_gen [--size-mb N] [--encoding utf8-bom|utf16le|utf16be|cp1251]\n"
    "                    [--line-end crlf|lf|cr] [--seed N] OUT.txt\n"
    "Writes a word list of about N MB (N x 2^20 bytes; default 100) to OUT.txt.\n"
    "Defaults: --encoding utf8-bom, --line-end crlf.\n";

// splitmix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // The state moves by a fixed step and the mixing works on a copy, so any seed will do, zero
    // included.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A number in [0, n), n small.
    unsigned below(unsigned n) { return static_cast<unsigned>((next() >> 32) * n >> 32); }
    // below(100) gives 0 to 99, so percent(30) is true for 0 to 29. Each call uses up one draw,
    // whatever the answer.
    bool percent(unsigned p) { return below(100) < p; }

private:
    std::uint64_t state_;
};

// Letters as code points. Cyrillic lower case is U+0430..U+044F plus ё U+0451.
const char32_t kLatinConsonants[] = U"bcdfghjklmnprstvwxz";
const char32_t kLatinVowels[] = U"aeiouy";
// The soft and hard signs are left out here because appendWord() puts them in at a rate of its
// own.
const char32_t kCyrillicConsonants[] = U"бвгджзйклмнпрстфхцчшщ";
const char32_t kCyrillicVowels[] = U"аеёиоуыэюя";

// Takes the array by reference so that N is known at compile time. The 19 Latin consonants give N
// = 20, and below(19) picks index 0 to 18.
template <std::size_t N>
char32_t pick(Random& random, const char32_t (&letters)[N]) {
    return letters[random.below(N - 1)];  // N - 1: leave out the terminating zero
}

char32_t upper(char32_t c) {
    if (c >= U'a' && c <= U'z')
        return c - 0x20;
    if (c >= 0x0430 && c <= 0x044F)
        return c - 0x20;
    // ё lies outside the main Cyrillic block and its capital is 0x50 below it, not 0x20, so it
    // needs a case of its own.
    if (c == 0x0451)
        return 0x0401;
    return c;
}

enum class Script { Latin, Cyrillic };

// Appends one made-up word of `length` letters, alternating consonants and vowels.
void appendWord(Random& random, Script script, unsigned length, bool capital,
                std::u32string& field) {
    bool vowel = random.percent(30);
    for (unsigned i = 0; i < length; ++i) {
        char32_t c;
        if (script == Script::Latin) {
            c = vowel ? pick(random, kLatinVowels) : pick(random, kLatinConsonants);
        } else {
            c = vowel ? pick(random, kCyrillicVowels) : pick(random, kCyrillicConsonants);
            // Replaces 4 in 100 consonants, about four fifths of them with ь. Vowels skip this
            // draw, so the number of draws per letter varies.
            if (!vowel && random.percent(4)) {
                c = random.percent(80) ? U'ь' : U'ъ';
            }
        }
        field.push_back(i == 0 && capital ? upper(c) : c);
        // Mostly alternate, sometimes two consonants or two vowels in a row.
        if (random.percent(80))
            vowel = !vowel;
    }
}

// A field of 3 to 30 characters, mostly short, like the two sides of a flash card.
void makeField(Random& random, Script script, std::u32string& field) {
    // The caller passes the same string for card after card; clearing it drops the old text.
    field.clear();
    unsigned r = random.below(100);
    // 70% of fields aim at 3 to 12 characters, 25% at 13 to 22 and 5% at 23 to 30. This is an
    // upper limit: a field can end one or two short.
    unsigned length = r < 70   ? 3 + random.below(10)
                      : r < 95 ? 13 + random.below(10)
                               : 23 + random.below(8);
    bool capital = random.percent(15);
    while (field.size() < length) {
        if (!field.empty()) {
            // Each word leaves either nothing or room for a space and two letters.
            unsigned sep = random.below(1000);
            std::u32string_view separator = sep < 40   ? U", "
                                            : sep < 50 ? U" - "
                                            : sep < 55 ? U" & "
                                                       : U" ";
            // A three-character separator needs five characters left; with four left it falls back
            // to a single space.
            if (length - field.size() < separator.size() + 2)
                separator = U" ";
            // Reached after a quoted or bracketed word, whose two marks can leave just one or two
            // characters. Stopping here keeps the room below at two or more, so the subtraction of
            // the word length cannot wrap.
            if (length - field.size() < separator.size() + 2)
                break;
            field += separator;
        }
        unsigned room = static_cast<unsigned>(length - field.size());
        unsigned wordLength = 2 + random.below(9);
        if (wordLength > room)
            wordLength = room;
        // Stretches the word over a remainder too small for a space and two letters: with room for
        // 12 and 10 drawn, the word becomes 12 letters long.
        if (room - wordLength < 3)
            wordLength = room;
        // The two marks must fit as well, so a word that fills the room gets none. A word is
        // quoted or bracketed, not both.
        bool quoted = wordLength + 2 <= room && random.percent(1);
        bool bracketed = !quoted && wordLength + 2 <= room && random.percent(2);
        if (quoted)
            field += U'"';
        if (bracketed)
            field += U'(';
        // The capital goes to a word that starts the field. After an opening quote or bracket the
        // field is no longer empty, so that word stays in lower case.
        appendWord(random, script, wordLength, capital && field.empty(), field);
        if (quoted)
            field += U'"';
        if (bracketed)
            field += U')';
    }
}

// Encodes into `out`. Every character used here exists in windows-1251.
class Encoder {
public:
    explicit Encoder(Encoding encoding) : encoding_(encoding) {}

    // Must be called once, before any put(), since the mark belongs at the very start of the file.
    // windows-1251 has none.
    void mark(std::string& out) const {
        switch (encoding_) {
            case Encoding::Utf8Bom:
                out += "\xEF\xBB\xBF";
                break;
            case Encoding::Utf16Le:
                out += "\xFF\xFE";
                break;
            case Encoding::Utf16Be:
                out += "\xFE\xFF";
                break;
            case Encoding::Cp1251:
                break;
        }
    }

    // Holds for code points below U+0800: two UTF-8 bytes at most and one UTF-16 unit. For example
    // ё, U+0451, becomes D1 91 in UTF-8, 51 04 in UTF-16LE, 04 51 in UTF-16BE and B8 in
    // windows-1251.
    void put(char32_t c, std::string& out) const {
        switch (encoding_) {
            case Encoding::Utf8Bom:
                if (c < 0x80) {
                    out += static_cast<char>(c);
                } else {  // only two-byte forms occur: U+0080..U+07FF
                    out += static_cast<char>(0xC0 | (c >> 6));
                    out += static_cast<char>(0x80 | (c & 0x3F));
                }
                break;
            case Encoding::Utf16Le:
                out += static_cast<char>(c & 0xFF);
                out += static_cast<char>(c >> 8);
                break;
            case Encoding::Utf16Be:
                out += static_cast<char>(c >> 8);
                out += static_cast<char>(c & 0xFF);
                break;
            case Encoding::Cp1251:
                out += static_cast<char>(toCp1251(c));
                break;
        }
    }

    void put(std::u32string_view text, std::string& out) const {
        for (char32_t c : text)
            put(c, out);
    }

private:
    static unsigned char toCp1251(char32_t c) {
        if (c < 0x80)
            return static_cast<unsigned char>(c);
        // А to я are 64 letters in a row in both sets, so я, U+044F, becomes 0x3F + 0xC0 = 0xFF.
        if (c >= 0x0410 && c <= 0x044F)
            return static_cast<unsigned char>(c - 0x0410 + 0xC0);
        if (c == 0x0401)
            return 0xA8;  // Ё
        if (c == 0x0451)
            return 0xB8;  // ё
        // A letter added to the tables without a byte here stops the program rather than putting a
        // wrong character in the list.
        std::fprintf(stderr, "vyxbench_gen: U+%04X has no windows-1251 byte\n",
                     static_cast<unsigned>(c));
        std::abort();
    }

    Encoding encoding_;
};

// Prints the reason and returns false on a bad argument; main() then adds the usage text and exits
// with 2. A repeated option overrides the earlier one.
bool parseArgs(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vyxbench_gen: %s needs a value\n", argv[i]);
                return false;
            }
            // Moves the outer loop's index too, so that the value is not read again as an
            // argument. The view covers a whole argv string, so its data() ends in a zero, as
            // strtod and strtoull need.
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--size-mb") {
            if (!value(v))
                return false;
            char* end = nullptr;
            options.sizeMb = std::strtod(v.data(), &end);
            // Written as a negated comparison so that NaN is refused too. An empty value converts
            // to 0 and is refused with it.
            if (*end != '\0' || !(options.sizeMb > 0) || options.sizeMb > 1e6) {
                std::fprintf(stderr, "vyxbench_gen: bad size \"%s\"\n", v.data());
                return false;
            }
        } else if (arg == "--encoding") {
            if (!value(v))
                return false;
            if (v == "utf8-bom") {
                options.encoding = Encoding::Utf8Bom;
            } else if (v == "utf16le") {
                options.encoding = Encoding::Utf16Le;
            } else if (v == "utf16be") {
                options.encoding = Encoding::Utf16Be;
            } else if (v == "cp1251") {
                options.encoding = Encoding::Cp1251;
            } else {
                std::fprintf(stderr, "vyxbench_gen: unknown encoding \"%s\"\n", v.data());
                return false;
            }
        } else if (arg == "--line-end") {
            if (!value(v))
                return false;
            if (v == "crlf") {
                options.lineEnd = LineEnd::CrLf;
            } else if (v == "lf") {
                options.lineEnd = LineEnd::Lf;
            } else if (v == "cr") {
                options.lineEnd = LineEnd::Cr;
            } else {
                std::fprintf(stderr, "vyxbench_gen: unknown line end \"%s\"\n", v.data());
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v))
                return false;
            char* end = nullptr;
            options.seed = std::strtoull(v.data(), &end, 10);
            // An empty value also leaves end at the terminating zero, hence the separate test.
            if (*end != '\0' || v.empty()) {
                std::fprintf(stderr, "vyxbench_gen: bad seed \"%s\"\n", v.data());
                return false;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "vyxbench_gen: unknown option \"%s\"\n", argv[i]);
            return false;
        } else if (options.outPath.empty()) {
            // A lone "-" also gets here and is taken as an ordinary file name.
            options.outPath = argv[i];
        } else {
            std::fprintf(stderr, "vyxbench_gen: only one output file\n");
            return false;
        }
    }
    if (options.outPath.empty()) {
        std::fprintf(stderr, "vyxbench_gen: no output file\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArgs(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // Binary mode, so that no C library turns LF into CR LF, which would change the chosen line
    // end and break UTF-16.
    std::FILE* file = std::fopen(options.outPath.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "vyxbench_gen: cannot create \"%s\": %s\n", options.outPath.c_str(),
                     std::strerror(errno));
        return 1;
    }

    const std::uint64_t target = static_cast<std::uint64_t>(options.sizeMb * 1024.0 * 1024.0);
    const Encoder encoder(options.encoding);
    std::u32string lineEnd = options.lineEnd == LineEnd::CrLf ? U"\r\n"
                             : options.lineEnd == LineEnd::Lf ? U"\n"
                                                              : U"\r";
    std::string buffer;
    // Twice the size at which the buffer is written out, so a last card on top does not make it
    // grow.
    buffer.reserve(1 << 21);
    encoder.mark(buffer);
    encoder.put(U"Benchmark deck / Колода для замера (seed ", buffer);
    for (char c : std::to_string(options.seed))
        encoder.put(static_cast<char32_t>(c), buffer);
    encoder.put(U")", buffer);
    encoder.put(lineEnd, buffer);

    Random random(options.seed);
    std::u32string word;
    std::u32string translation;
    std::uint64_t written = 0;
    std::uint64_t cards = 0;
    bool ok = true;
    // Stop at the first line end at or past the target size.
    while (written + buffer.size() < target) {
        unsigned kind = random.below(100);
        // Of 100 cards, 45 go from Latin to Cyrillic, 45 from Cyrillic to Latin, 5 stay within
        // Cyrillic (90 to 94) and 5 within Latin (95 to 99).
        Script wordScript = kind < 45 || kind >= 95 ? Script::Latin : Script::Cyrillic;
        Script translationScript =
            kind < 45 || (kind >= 90 && kind < 95) ? Script::Cyrillic : Script::Latin;
        makeField(random, wordScript, word);
        makeField(random, translationScript, translation);
        encoder.put(word, buffer);
        encoder.put(U'\t', buffer);
        encoder.put(translation, buffer);
        encoder.put(lineEnd, buffer);
        ++cards;
        if (buffer.size() >= (1 << 20)) {
            // Once a write has failed, ok stays false and the later writes are skipped.
            ok = ok && std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size();
            // Moves the bytes from one count to the other, so the sum the loop tests is the same
            // before and after a flush.
            written += buffer.size();
            buffer.clear();
        }
    }
    ok = ok && std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size();
    written += buffer.size();
    // fclose comes first in the expression so that it runs even after a failed write; it can also
    // report an error in data still buffered.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "vyxbench_gen: cannot write \"%s\": %s\n", options.outPath.c_str(),
                     std::strerror(errno));
        // An incomplete list is removed, so that it cannot be timed by mistake as a full one.
        std::remove(options.outPath.c_str());
        return 1;
    }
    std::printf("%s: %llu bytes, %llu cards\n", options.outPath.c_str(),
                static_cast<unsigned long long>(written), static_cast<unsigned long long>(cards));
    return 0;
}
