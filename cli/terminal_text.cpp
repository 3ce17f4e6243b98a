// SPDX-License-Identifier: MIT
#include "terminal_text.h"

#include "vyx/encodings.h"
#include "vyx/messages.h"

namespace vyxconv {

namespace {

// Writes a byte as a backslash and exactly three octal digits, so a digit that follows in the text
// cannot be taken for part of it. The byte splits into 2, 3 and 3 bits: 0x1B becomes \033.
void appendOctal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

// The length of the valid UTF-8 sequence at `at`, or 0 when the bytes there are not one.
std::size_t sequenceLength(const std::string& text, std::size_t at, std::uint32_t& codePoint) {
    // Goes through unsigned char because plain char may be signed, and bytes from 0x80 up would
    // then compare as negative numbers.
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    // The lead byte tells the length, the payload bits it carries itself and the smallest code
    // point that needs such a length. ASCII, continuation bytes, C0 and C1 (which could only begin
    // overlong forms) and bytes above F4 all end in 0. After a 0, codePoint may hold a partial
    // value, so callers have to look at the length first.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is not valid; this also keeps the loop below
    // within the string.
    if (at + length > text.size()) {
        return 0;
    }
    // Each further byte must look like 10xxxxxx and adds six bits. For D0 B6, 0x10 from the lead
    // moves up six bits and takes in 0x36, which gives U+0436.
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = codePoint << 6 | (byte(at + i) & 0x3F);
    }
    // Well-formed bytes can still spell what UTF-8 forbids. E0 80 AF comes to 0x2F, far below the
    // 0x800 that three bytes need; F4 90 80 80 comes to 0x110000, past the last code point; and
    // the surrogates are no characters at all.
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// The characters that reorder the text around them (U+061C, U+200E, U+200F, U+202A–U+202E,
// U+2066–U+2069): raw in a file name, they make it display as another ("txt.exe" for
// "exe.txt").
bool bidirectionalControl(std::uint32_t codePoint) {
    return codePoint == 0x061C || codePoint == 0x200E || codePoint == 0x200F ||
           (codePoint >= 0x202A && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

// Characters that take two columns on a terminal, mainly East Asian ones and emoji, as fixed
// ranges. Anything outside these and combining() counts as one column, so a range missing here
// shows up as a preview column out of line.
bool wide(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Characters that take no column of their own: marks drawn over the letter before them, and also
// zero-width ones such as U+200B and U+FEFF.
bool combining(std::uint32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0xFEFF;
}

// The columns the character at `at` takes, and its length in bytes; an ASCII byte, or one that
// starts no valid sequence (escaped text holds none), counts as one column.
std::size_t columnsAt(const std::string& text, std::size_t at, std::size_t& length) {
    std::uint32_t codePoint = 0;
    length = sequenceLength(text, at, codePoint);  // 0 for ASCII, which takes one column
    if (length == 0) {
        // A length of at least 1 is what lets the loops in displayWidth() and fitToWidth() move
        // on.
        length = 1;
        return 1;
    }
    // Zero width is tested first, so a character in both sets of ranges would count as no column.
    return combining(codePoint) ? 0 : wide(codePoint) ? 2 : 1;
}

// Adds the quotes and nothing else; the functions that build whole lines escape the result at
// their end.
std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// The encoding a notice names: its canonical name, or the system's code page's own where it is
// none of those (a multi-byte ANSI code page on Windows).
std::string encodingOf(const vyx::Notice& notice) {
    // Automatic in a notice means that no named encoding was used; the text field then carries the
    // code page's name. convertedLine() fills a notice of its own in the same way to make use of
    // this.
    if (notice.encoding == vyx::TextEncoding::Automatic) {
        return notice.text;
    }
    return vyx::encodingName(notice.encoding);
}

// A separator as a note names it: TAB and line ends by name, any other text in quotes.
std::string separatorShown(const std::string& separator, const char* lineEnds) {
    // The wording for a line end comes from the caller, to suit its sentence. Control characters
    // within other separators are escaped later, with the whole line.
    if (separator == "\t") {
        return "TAB";
    }
    if (separator == "\n") {
        return lineEnds;
    }
    return quoted(separator);
}

// The columns a notice says were dropped: their titles in quotes, or their numbers.
std::string droppedShown(const vyx::Notice& notice) {
    // The field holds either kind, told apart by its characters: "3, 4" with a count of 2 gives
    // columns 3, 4 without quotes, while "Tags" has letters and is quoted. Callers handle an empty
    // text themselves.
    const bool numbers = notice.text.find_first_not_of("0123456789, ") == std::string::npos;
    if (!numbers) {
        return quoted(notice.text);
    }
    return (notice.count == 1 ? "column " : "columns ") + notice.text;
}

// "1 card", "3 cards".
std::string counted(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// Worded to follow "read as" in a notice or in the converted line, and to stand alone as the
// preview's format. A new dialect needs its case here, or it is shown as nothing.
std::string dialectText(vyx::Dialect dialect) {
    switch (dialect) {
        case vyx::Dialect::Plain:
            return "a plain list";
        case vyx::Dialect::Spreadsheet:
            return "a spreadsheet's text";
        case vyx::Dialect::Anki:
            return "Anki's notes";
        case vyx::Dialect::Comma:
            return "a comma-separated list";
        case vyx::Dialect::Semicolon:
            return "a semicolon-separated list";
        case vyx::Dialect::Custom:
            return "a list with separators of its own";
    }
    return {};
}

// Makes text fit to print on a terminal: printable characters pass and the rest become backslash
// escapes. The result is printable throughout, so escaping it a second time leaves it unchanged,
// which callers rely on when they put escaped pieces into a line that is escaped again.
std::string escapeControls(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += text[at++];
            continue;
        }
        // The seven controls from 0x07 to 0x0D have letters of their own, found by position: a
        // line feed, 0x0A, is at index 3, the n. Other controls fall through to octal.
        if (byte < 0x80 && byte >= 0x07 && byte <= 0x0D) {
            out += '\\';
            out += "abtnvfr"[byte - 0x07];
            ++at;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = byte >= 0x80 ? sequenceLength(text, at, codePoint) : 0;
        // Valid is not enough: U+0080 to U+009F are controls too, although they are proper
        // two-byte sequences, and the bidirectional ones are turned down here as well. codePoint
        // is looked at only when the length says it was decoded.
        if (length != 0 && codePoint >= 0xA0 && !bidirectionalControl(codePoint)) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        // A control character, a bidirectional one, or a byte that starts no valid sequence:
        // each byte escaped.
        const std::size_t end = at + (length != 0 ? length : 1);
        // A refused character is escaped whole: U+202E becomes \342\200\256. For an invalid
        // sequence only one byte is escaped and reading starts again at the next, so a good
        // character right after a stray byte is still shown.
        for (; at < end; ++at) {
            appendOctal(out, static_cast<unsigned char>(text[at]));
        }
    }
    return out;
}

// Counts columns, not bytes or characters. Meant for text that went through escapeControls()
// first: a raw control character would count as one column, whatever the terminal did with it.
std::size_t displayWidth(const std::string& text) {
    std::size_t width = 0;
    // columnsAt() sets the length during each round, before the step uses it.
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        width += columnsAt(text, at, length);
    }
    return width;
}

// Returns text that fits as it is, and otherwise the longest beginning that leaves one column for
// the ellipsis. `columns` must be at least 1, since 1 is taken from it as an unsigned number.
std::string fitToWidth(const std::string& text, std::size_t columns) {
    if (displayWidth(text) <= columns) {
        return text;
    }
    std::size_t width = 0;
    std::size_t at = 0;
    for (std::size_t length = 0; at < text.size(); at += length) {
        const std::size_t taken = columnsAt(text, at, length);
        // With 5 columns, "abcdefg" keeps four letters and the ellipsis takes the fifth. A
        // character two columns wide that would need that last column is left out, so the result
        // can be one column short. A mark of no width stays with the letter it belongs to.
        if (width + taken > columns - 1) {
            break;
        }
        width += taken;
    }
    // `at` moves by whole characters, so the cut cannot split a sequence. The three bytes added
    // are U+2026 in UTF-8, one column wide.
    return text.substr(0, at) + "\xE2\x80\xA6";
}

// One line for a file that failed, ready for printLine().
std::string failureLine(const std::string& file, const vyx::Status& status) {
    std::string line = vyx::messageForDisplay(vyx::errorText(status));
    // The file is put in front only where the error text does not name it already, so that it is
    // not named twice.
    if (!vyx::errorTextNamesFile(status)) {
        line = file + ": " + line;
    }
    return escapeControls(line);
}

// Turns a notice into one escaped line. Which fields of a notice count depends on its kind, so a
// new kind needs a case that reads just the fields it fills.
std::string noticeLine(const std::string& name, const vyx::Notice& notice) {
    const std::string file = quoted(name);
    // The count as text. Its meaning changes with the kind: mostly a number of lines, but in
    // NotUtf8 it is the byte's position in the line.
    const std::string lines = std::to_string(notice.count);
    const std::string line = std::to_string(notice.line);
    std::string text;
    switch (notice.kind) {
        case vyx::Notice::Kind::NotUtf8:
            text = file + " is not valid UTF-8 at line " + line + " (byte " + lines +
                   "); read as " + encodingOf(notice) + " (use --encoding to choose)";
            break;
        case vyx::Notice::Kind::MixedEncodings:
            // One such line is named by its number; for more, their count is given and the first
            // line's number.
            text = file + ": " +
                   (notice.count == 1
                        ? "line " + line + " is not UTF-8 and was read as " + encodingOf(notice)
                        : lines + " lines are not UTF-8 and were read as " + encodingOf(notice) +
                              ", the first line " + line);
            break;
        case vyx::Notice::Kind::LinesWithoutTab:
            text = "line " + line + " of " + file +
                   " has no TAB; it runs on into the next card's word";
            if (notice.count > 1) {
                text += " (" + lines + " such lines)";
            }
            break;
        case vyx::Notice::Kind::EncodingGuessed:
            text = file + " read as " + encodingOf(notice);
            break;
        case vyx::Notice::Kind::DialectRead:
            text = file + " read as " + dialectText(notice.dialect);
            break;
        case vyx::Notice::Kind::NameFromFile:
            // An empty text means that the file's name gave none either, so the cards are left
            // without a name.
            text = file + " has no name line; " +
                   (notice.text.empty()
                        ? std::string("its cards have no name (use --name to give one)")
                        : "its cards are named " + quoted(notice.text));
            break;
        case vyx::Notice::Kind::BlankLinesSkipped:
            text = file + ": " +
                   (notice.count == 1
                        ? "line " + line + " is blank and was passed over"
                        : lines + " blank lines were passed over, the first line " + line);
            break;
        case vyx::Notice::Kind::NoCards:
            text =
                file + " holds text but no card" +
                (notice.line == 0 ? std::string() : " (line " + line + " is the first with text)") +
                ": no line was split into a word and a translation (--separator, "
                "--row-separator; --preview shows the reading)";
            break;
        case vyx::Notice::Kind::QuoteReadAsText:
            text = "line " + line + " of " + file +
                   ": a quote opening a cell is not closed as a spreadsheet closes one; such "
                   "quotes were read as written, and no quoted cell runs over lines";
            break;
        case vyx::Notice::Kind::HeaderSkipped:
            text = "line " + line + " of " + file + " holds column titles" +
                   (notice.text.empty() ? std::string() : " (" + quoted(notice.text) + ")") +
                   " and is no card (--first-line=card reads it as one)";
            break;
        case vyx::Notice::Kind::FirstLineIsCard:
            // Here a line of 0 is shown as 1, since the notice is about the first line in any
            // case.
            text = "line " + (notice.line == 0 ? std::string("1") : line) + " of " + file +
                   " has text on both sides of " +
                   (notice.separator.empty() ? std::string("the separator")
                                             : "a " + separatorShown(notice.separator, "")) +
                   " and was read as a card, not the name (--first-line=name reads it as the "
                   "name)";
            break;
        case vyx::Notice::Kind::ColumnsChosen:
            text = file + ": the sides are columns " + std::to_string(notice.wordColumn) + " and " +
                   std::to_string(notice.translationColumn) + " (--columns chooses others)";
            break;
        case vyx::Notice::Kind::ColumnsDropped:
            // The columns are counted first and then listed in brackets, if the notice lists them.
            text = file + ": " + counted(notice.count, "further column", "further columns") +
                   (notice.text.empty() ? std::string() : " (" + droppedShown(notice) + ")") +
                   " dropped (--columns chooses the sides)";
            break;
        case vyx::Notice::Kind::EmptySidesKept:
            // One card is told by its line; several by their count and the line of the first.
            text = file + ": " +
                   (notice.count == 1
                        ? "the card at line " + line + " has an empty side"
                        : lines + " cards have an empty side, the first at line " + line);
            break;
        case vyx::Notice::Kind::ExtraCellsJoined:
            text = file + ": " +
                   (notice.count == 1 ? "line " + line + " has more cells than the others"
                                      : lines +
                                            " rows have more cells than the others, the "
                                            "first at line " +
                                            line) +
                   ": the extra cells are part of the translation as written (--separator, "
                   "--columns)";
            break;
        case vyx::Notice::Kind::HtmlRead:
            text = file + " holds HTML, made plain text (--no-html keeps it as written)";
            break;
        case vyx::Notice::Kind::SeparatorsFound:
            // Both separators go through the same wording, so cells split at TAB and cards at line
            // ends read "cells split at TAB, cards at line ends".
            text = file + ": cells split at " + separatorShown(notice.separator, "line ends") +
                   ", cards at " + separatorShown(notice.rowSeparator, "line ends") +
                   " (--separator, --row-separator)";
            break;
    }
    // Escaped once, at the end, so that file names, column titles and separators taken from a list
    // are all covered. Whether it is a warning or a note is the notice's own flag, not a matter of
    // its kind.
    return escapeControls((notice.warning ? "warning: " : "note: ") + text);
}

// The line --verbose prints for a converted list: where its cards went, how many there are and how
// it was read. `destination` is not looked at when the cards went to standard output.
std::string convertedLine(const std::string& name, const std::string& destination,
                          bool toStandardOutput, const vyx::ConversionReport& report) {
    // A notice made up only to have encodingOf() choose between the encoding's name and the code
    // page's; it is not shown.
    vyx::Notice reading;
    reading.encoding = report.encoding;
    reading.text = report.ansiCodePageName;
    std::string encoding = encodingOf(reading);
    // As in the preview, a count other than 0 means that the encoding named is that of the stray
    // lines in a list otherwise in UTF-8.
    if (report.codePageLines != 0) {
        encoding = "utf-8 with lines in " + encoding;
    }
    return escapeControls(
        quoted(name) + " -> " +
        (toStandardOutput ? std::string("standard output") : quoted(destination)) + ": " +
        std::to_string(report.cardCount) + (report.cardCount == 1 ? " card" : " cards") +
        ", read as " + encoding + ", " + dialectText(report.dialect));
}

}  // namespace vyxconv
