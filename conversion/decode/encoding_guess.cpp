// SPDX-License-Identifier: MIT
#include "decode/encoding_guess.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "decode/code_pages.h"
#include "decode/letter_statistics.h"

namespace vyx {

namespace {

namespace stats = letter_statistics;

// Costs are in eighths of a nat, as in the letter tables: the sum of -ln P over the letters
// and signs of a reading. Lower is likelier.
constexpr int kNat = stats::kUnitsPerNat;

// A word that changes between Latin and Cyrillic letters: what a Western letter read in a
// Cyrillic code page, or a Cyrillic one read in windows-1252, makes of a word. Real lists have
// it only where a Latin letter was typed for a Cyrillic one of the same look.
constexpr int kMixedScriptCost = 16 * kNat;
// A lower-case letter followed by a capital, or two capitals by a lower-case letter, within a
// word: what KOI8 read as windows-1251 makes of a capitalised word ("кОШКА"), and the reverse.
constexpr int kCaseBreakCost = 8 * kNat;
// A Cyrillic letter outside Russian and Ukrainian (ђ, љ, ў, ...): what most misread bytes of
// windows-1251's upper punctuation rows become.
constexpr int kForeignLetterCost = 12 * kNat;
// Signs: the typographic ones word lists use, where they stand (quotes opening before a word
// and closing after one, dashes between words), and anywhere else; and every other sign (box
// drawing, mathematical signs, C1 controls). A letter misread as a sign is glued to the rest
// of its word, which the usual signs seldom are: "…ивотные" is Mac Cyrillic's "Животные" read
// as windows-1251.
constexpr int kUsualSignCost = 4 * kNat;
constexpr int kMisplacedSignCost = 12 * kNat;
constexpr int kRareSignCost = 12 * kNat;
constexpr int kGluedRareSignCost = 20 * kNat;
// A quote before a word with none after one on its line, or the reverse; added to the quote's
// own cost, it makes an unpaired quote cost as much as a misplaced sign.
constexpr int kUnpairedQuoteCost = kMisplacedSignCost - kUsualSignCost;
// A word of one letter, whatever the letter; a small ъ, ы or ь alone.
constexpr int kSingleLetterCost = 4 * kNat;
constexpr int kLoneSignLetterCost = 8 * kNat;
// Reading a list's Cyrillic letters as Ukrainian rather than Russian.
constexpr int kUkrainianCost = 2 * kNat;

// How much the best reading must beat a different reading to be trusted: one in an ANSI code
// page (windows-1251 or windows-1252, which a weak guess leaves the list in), and any other.
constexpr int kAnsiMargin = 6 * kNat;
constexpr int kOtherMargin = 1 * kNat;
// A list stops being read once, at a line's end, its best reading leads every different one by
// this much; it is looked at every kSettleStep bytes. In a Russian list a lead grows by some
// nats a word, so most long lists are settled in their first step.
constexpr int kSettledLead = 40 * kNat;
constexpr std::size_t kSettleStep = 2 * 1024;
// Nor is more read once this many bytes of letters and upper-half bytes have been weighed: no
// list of words is still unsettled by then (bytes that are no text may be), and it bounds the
// time that text of upper-half bytes only takes.
constexpr std::size_t kMostWeighed = 16 * 1024;

// The single-byte candidates, windows-1251 first. Each starts with a cost of its own, a prior:
// windows-1251, the ANSI code page of the program's users, takes the close calls; where two
// readings give the same text (KOI8-R and KOI8-U, windows-1251 and Mac Cyrillic without
// capitals and "я") the more usual one is named.
struct Candidate {
    TextEncoding encoding;
    int prior;
    bool ansi;  // a system's ANSI code page
};
constexpr Candidate kCandidates[] = {
    {TextEncoding::Windows1251, 0, true},        {TextEncoding::Koi8R, kNat / 4, false},
    {TextEncoding::Koi8U, kNat / 2, false},      {TextEncoding::Cp866, kNat / 4, false},
    {TextEncoding::Iso8859_5, kNat / 2, false},  {TextEncoding::MacCyrillic, 3 * kNat / 4, false},
    {TextEncoding::Windows1252, kNat / 2, true},
};
constexpr std::size_t kCandidateCount = std::size(kCandidates);

enum class Kind : std::uint8_t { Separator, Letter, Sign };

// Where a sign is usual: between words (standing alone), before a word (opening quotes), after
// a word (closing quotes, the ellipsis), within a word (the apostrophe, the no-break space).
// A sign with none of these is rare.
enum SignPlace : std::uint8_t { kBetween = 1, kBefore = 2, kAfter = 4, kWithin = 8 };
enum Script : std::uint8_t { kLatin, kCyrillic };
constexpr std::uint8_t kForeignLetter = 0xFF;

// What one byte is in one reading.
struct ByteReading {
    Kind kind = Kind::Separator;
    std::uint8_t script = kLatin;
    std::uint8_t symbol = 0;  // in its script's table; kForeignLetter for a letter it lacks
    bool upper = false;
    bool neverAlone = false;  // ъ, ы, ь: never a word, an initial or an abbreviation
    std::uint8_t places = 0;  // of a sign: the SignPlace values where it is usual
    bool quote = false;
};
using Reading = std::array<ByteReading, 256>;

int indexIn(const char16_t* alphabet, char16_t c) {
    for (int i = 0; alphabet[i] != 0; ++i) {
        if (alphabet[i] == c) {
            return i + 1;
        }
    }
    return 0;
}

// The SignPlace values where a typographic sign is usual; 0 for the rest.
std::uint8_t signPlaces(char16_t c) {
    switch (c) {
        case 0x00A0:  // no-break space, between words
            return kBetween | kWithin;
        case 0x00AB:  // «
        case 0x201E:  // „
            return kBetween | kBefore;
        case 0x201C:  // “, opening in English, closing in Russian and German
        case 0x2018:  // ‘
            return kBetween | kBefore | kAfter;
        case 0x00BB:  // »
        case 0x201D:  // ”
        case 0x2026:  // …
            return kBetween | kAfter;
        case 0x2019:  // ’, also the apostrophe
            return kBetween | kAfter | kWithin;
        case 0x00B0:  // °, as in 20°C
            return kBetween | kBefore;
        case 0x00A7:  // §
        case 0x00A9:  // ©
        case 0x00B7:  // ·
        case 0x2013:  // –
        case 0x2014:  // —
        case 0x2022:  // •
        case 0x2116:  // №
            return kBetween;
        default:
            return 0;
    }
}

ByteReading readCharacter(char16_t c) {
    ByteReading r;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        r.kind = Kind::Letter;
        r.upper = c <= 'Z';
        r.symbol = static_cast<std::uint8_t>(indexIn(stats::kWesternAlphabet, c | 0x20));
        return r;
    }
    if (c < 0x80) {
        return r;
    }
    // Cyrillic: А..Я, Ѐ..Џ and Ґ are the capitals of а..я, ѐ..џ and ґ.
    if ((c >= 0x400 && c <= 0x45F) || c == 0x490 || c == 0x491) {
        r.kind = Kind::Letter;
        r.script = kCyrillic;
        r.upper = (c >= 0x400 && c <= 0x42F) || c == 0x490;
        const char16_t lower = c >= 0x400 && c <= 0x40F   ? c + 0x50
                               : c >= 0x410 && c <= 0x42F ? c + 0x20
                               : c == 0x490               ? 0x491
                                                          : c;
        const int symbol = indexIn(stats::kCyrillicAlphabet, lower);
        r.symbol = symbol != 0 ? static_cast<std::uint8_t>(symbol) : kForeignLetter;
        r.neverAlone = c == u'ъ' || c == u'ы' || c == u'ь';
        return r;
    }
    // Latin letters of windows-1252 and the Latin-1 range.
    const bool latin1Letter = c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7;
    const bool otherLatin = c == 0x152 || c == 0x153 || c == 0x160 || c == 0x161 || c == 0x178 ||
                            c == 0x17D || c == 0x17E || c == 0x192;
    if (latin1Letter || otherLatin) {
        r.kind = Kind::Letter;
        r.upper = (c >= 0xC0 && c <= 0xDE) || c == 0x152 || c == 0x160 || c == 0x178 || c == 0x17D;
        const char16_t lower = c >= 0xC0 && c <= 0xDE ? c + 0x20
                               : c == 0x152           ? 0x153
                               : c == 0x178           ? 0xFF
                                                      : c;
        const int symbol = indexIn(stats::kWesternAlphabet, lower);
        r.symbol = static_cast<std::uint8_t>(symbol != 0 ? symbol : stats::kWesternSymbols - 1);
        return r;
    }
    r.kind = Kind::Sign;
    r.places = signPlaces(c);
    r.quote = c == 0xAB || c == 0xBB || (c >= 0x2018 && c <= 0x201E && c != 0x201A && c != 0x201B);
    return r;
}

struct Readings {
    std::array<Reading, kCandidateCount> of;
    Readings() {
        for (std::size_t i = 0; i < kCandidateCount; ++i) {
            const std::uint16_t* high = codePageHighHalf(kCandidates[i].encoding);
            for (int byte = 0; byte < 256; ++byte) {
                of[i][byte] =
                    readCharacter(byte < 0x80 ? static_cast<char16_t>(byte) : high[byte - 0x80]);
            }
        }
    }
};

const Readings& readings() {
    static const Readings table;
    return table;
}

// The cost of a text in one reading, added up run by run: the letters' steps in their
// language's table, their case, and the signs among them. Cyrillic letters are weighed as
// Russian and as Ukrainian, and the text counts in the language that reads it better.
class ReadingScore {
public:
    ReadingScore() = default;
    explicit ReadingScore(const Reading& reading) : reading_(&reading) {}

    // A run of letters and upper-half bytes, between ASCII that is not a letter.
    void addRun(const unsigned char* run, std::size_t size);

    // At the end of each line: quotes opened there and not closed, or closed and not opened,
    // as a capital misread as a quote leaves them.
    void endLine() {
        other_ += kUnpairedQuoteCost * (opened_ > closed_ ? opened_ - closed_ : closed_ - opened_);
        opened_ = 0;
        closed_ = 0;
    }

    int total() const { return other_ + std::min(russian_, ukrainian_ + kUkrainianCost); }

private:
    void endWord() {
        if (script_ >= 0 && previous_ != 0) {
            addStep(0);
        }
        if (letters_ == 1 && script_ == kCyrillic) {
            // A Cyrillic letter on its own is as often a letter of the alphabet, an initial or
            // an abbreviation as a word: "Ъ", "А. С. Пушкин". Its steps say little, but a small
            // ъ, ы or ь stands alone in none of these.
            word_ = {0, 0, lastStandsAlone_ ? kSingleLetterCost : kLoneSignLetterCost};
        }
        russian_ += word_.russian;
        ukrainian_ += word_.ukrainian;
        other_ += word_.western;
        word_ = {};
        script_ = -1;
        previous_ = 0;
        letters_ = 0;
    }

    void addStep(int next) {
        if (script_ == kCyrillic) {
            word_.russian += stats::kRussianCosts[previous_][next];
            word_.ukrainian += stats::kUkrainianCosts[previous_][next];
        } else {
            word_.western += stats::kWesternCosts[previous_][next];
        }
    }

    void addSign(const ByteReading& r, bool afterLetter, bool afterSign, bool beforeLetter);

    const Reading* reading_ = nullptr;
    int other_ = 0;  // everything but the Cyrillic letters' steps
    int russian_ = 0;
    int ukrainian_ = 0;
    struct {
        int russian = 0;
        int ukrainian = 0;
        int western = 0;
    } word_;            // the steps of the word being read, added to the rest at its end
    int opened_ = 0;    // quotes on this line before a word
    int closed_ = 0;    // and after one
    int previous_ = 0;  // symbol of the last letter; 0 at a word's start and after a foreign one
    int script_ = -1;   // of the word being read; -1 between words
    bool previousUpper_ = false;
    bool lastStandsAlone_ = true;
    bool secondUpper_ = false;  // the letter before the previous one
    int letters_ = 0;
};

void ReadingScore::addRun(const unsigned char* run, std::size_t size) {
    bool afterSign = false;
    for (std::size_t i = 0; i < size; ++i) {
        const ByteReading& r = (*reading_)[run[i]];
        if (r.kind != Kind::Letter) {
            const bool afterLetter = script_ >= 0;
            endWord();
            const bool beforeLetter = i + 1 < size && (*reading_)[run[i + 1]].kind == Kind::Letter;
            addSign(r, afterLetter, afterSign, beforeLetter);
            afterSign = true;
            continue;
        }
        afterSign = false;
        if (script_ >= 0 && script_ != r.script) {
            endWord();
            other_ += kMixedScriptCost;
        }
        script_ = r.script;
        if (r.symbol == kForeignLetter) {
            other_ += kForeignLetterCost;
            previous_ = 0;
        } else {
            addStep(r.symbol);
            previous_ = r.symbol;
        }
        if ((letters_ >= 1 && r.upper && !previousUpper_) ||
            (letters_ >= 2 && !r.upper && previousUpper_ && secondUpper_)) {
            other_ += kCaseBreakCost;
        }
        secondUpper_ = previousUpper_;
        previousUpper_ = r.upper;
        lastStandsAlone_ = !r.neverAlone;
        ++letters_;
    }
    endWord();
}

void ReadingScore::addSign(const ByteReading& r, bool afterLetter, bool afterSign,
                           bool beforeLetter) {
    // Two signs in a row ("»»", "—•") are as unusual as a sign inside a word.
    const std::uint8_t place = afterSign                     ? kWithin
                               : afterLetter && beforeLetter ? kWithin
                               : afterLetter                 ? kAfter
                               : beforeLetter                ? kBefore
                                                             : kBetween;
    if ((r.places & place) != 0) {
        other_ += kUsualSignCost;
        opened_ += r.quote && place == kBefore;
        closed_ += r.quote && place == kAfter;
    } else if (r.places != 0) {
        other_ += kMisplacedSignCost;
    } else {
        other_ += place == kBetween ? kRareSignCost : kGluedRareSignCost;
    }
}

// Which bytes of the upper half the text holds.
using Present = std::array<bool, 128>;

// Whether two candidates read every byte the text holds alike.
bool sameText(std::size_t a, std::size_t b, const Present& present) {
    const std::uint16_t* first = codePageHighHalf(kCandidates[a].encoding);
    const std::uint16_t* second = codePageHighHalf(kCandidates[b].encoding);
    for (std::size_t i = 0; i < present.size(); ++i) {
        if (present[i] && first[i] != second[i]) {
            return false;
        }
    }
    return true;
}

int cost(const std::array<ReadingScore, kCandidateCount>& scores, std::size_t c) {
    return scores[c].total() + kCandidates[c].prior;
}

// The likeliest reading, and whether every reading with a different text costs more: clearly
// more where the list would otherwise be read so (confident), or by far (settled: the rest of
// the text will not change the guess).
struct Standing {
    std::size_t best = 0;
    bool confident = false;
    bool settled = false;
};

Standing standing(const std::array<ReadingScore, kCandidateCount>& scores, const Present& present) {
    Standing result;
    for (std::size_t c = 1; c < kCandidateCount; ++c) {
        if (cost(scores, c) < cost(scores, result.best)) {
            result.best = c;
        }
    }
    bool differs = false;
    result.confident = true;
    result.settled = true;
    for (std::size_t c = 0; c < kCandidateCount; ++c) {
        if (!sameText(c, result.best, present)) {
            const int lead = cost(scores, c) - cost(scores, result.best);
            differs = true;
            result.confident =
                result.confident && lead >= (kCandidates[c].ansi ? kAnsiMargin : kOtherMargin);
            result.settled = result.settled && lead >= kSettledLead;
        }
    }
    result.confident = result.confident && differs;
    result.settled = result.settled && differs;
    return result;
}

// UTF-16 without a mark: the reading in which (nearly) every unit is a character word lists
// hold. Single-byte text never reads so, as it has no NUL bytes (nor bytes 04) to make the
// upper halves of its units.
bool plausibleUnit(std::uint16_t u) {
    return u == '\t' || u == '\n' || u == '\r' || (u >= 0x20 && u < 0x7F) ||
           (u >= 0xA0 && u <= 0x17F) || (u >= 0x400 && u <= 0x45F) || u == 0x490 || u == 0x491 ||
           signPlaces(static_cast<char16_t>(u)) != 0;
}

bool guessUtf16(const unsigned char* bytes, std::size_t size, EncodingGuess& guess) {
    const std::size_t units = size / 2;
    // Text in the usual blocks has upper halves 00 or 04 (or 20 for a few signs); text of
    // single bytes has neither byte.
    if (units == 0 ||
        (std::memchr(bytes, 0x00, size) == nullptr && std::memchr(bytes, 0x04, size) == nullptr)) {
        return false;
    }
    std::size_t little = 0;
    std::size_t big = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const unsigned char a = bytes[2 * i];
        const unsigned char b = bytes[2 * i + 1];
        little += plausibleUnit(static_cast<std::uint16_t>(a | b << 8));
        big += plausibleUnit(static_cast<std::uint16_t>(a << 8 | b));
    }
    // Four in five: room for characters outside the usual blocks, far above what text of
    // single bytes reaches.
    const std::size_t best = std::max(little, big);
    if (best * 5 < units * 4 || little == big) {
        return false;
    }
    guess.encoding = little > big ? TextEncoding::Utf16LittleEndian : TextEncoding::Utf16BigEndian;
    guess.confident = true;
    return true;
}

// The guess; each single-byte reading's cost into `readingCosts` where it is given.
EncodingGuess guessFrom(std::string_view text, std::vector<ReadingCost>* readingCosts) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = std::min(text.size(), kEncodingGuessWindow);
    EncodingGuess guess;
    if (guessUtf16(bytes, size, guess)) {
        return guess;
    }

    // Only runs of letters that hold a byte of the upper half read differently from one
    // candidate to the next; the rest, ASCII, is left out of every reading alike.
    const Readings& all = readings();
    std::array<ReadingScore, kCandidateCount> scores;
    for (std::size_t c = 0; c < kCandidateCount; ++c) {
        scores[c] = ReadingScore(all.of[c]);
    }
    Present present{};
    const auto inRun = [](unsigned char b) {
        return b >= 0x80 || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
    };
    std::size_t nextLook = kSettleStep;
    std::size_t weighed = 0;
    std::size_t i = 0;
    while (i < size) {
        if (!inRun(bytes[i])) {
            if (bytes[i] == '\n' || bytes[i] == '\r') {
                for (ReadingScore& score : scores) {
                    score.endLine();
                }
                if (i >= nextLook) {
                    if (standing(scores, present).settled) {
                        break;
                    }
                    nextLook = i + kSettleStep;
                }
            }
            ++i;
            continue;
        }
        const std::size_t start = i;
        bool high = false;
        for (; i < size && inRun(bytes[i]); ++i) {
            if (bytes[i] >= 0x80) {
                high = true;
                present[bytes[i] - 0x80] = true;
            }
        }
        if (high) {
            for (ReadingScore& score : scores) {
                score.addRun(bytes + start, i - start);
            }
            weighed += i - start;
            if (weighed >= kMostWeighed) {
                break;
            }
        }
    }
    for (ReadingScore& score : scores) {
        score.endLine();
    }
    const Standing result = standing(scores, present);
    for (std::size_t c = 0; readingCosts != nullptr && c < kCandidateCount; ++c) {
        readingCosts->push_back({kCandidates[c].encoding, cost(scores, c)});
    }
    guess.encoding = kCandidates[result.best].encoding;
    guess.confident = result.confident;
    return guess;
}

}  // namespace

EncodingGuess guessEncoding(std::string_view text) {
    return guessFrom(text, nullptr);
}

EncodingGuess guessEncoding(std::string_view text, std::vector<ReadingCost>& readingCosts) {
    readingCosts.clear();
    return guessFrom(text, &readingCosts);
}

}  // namespace vyx
