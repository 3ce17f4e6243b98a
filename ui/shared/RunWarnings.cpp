// SPDX-License-Identifier: MIT
#include "RunWarnings.h"

#include "vyx/encodings.h"

namespace vyxui {

namespace {

// "строке" or "строках", as a Russian number asks of the word in the locative: 1, 21, 101
// take the singular, 11 does not.
const char* linesWord(std::uint64_t count) {
    // Both remainders matter: 21 leaves 1 and 21, so it takes the singular, while 111 leaves 1 and
    // 11 and takes the plural.
    return count % 10 == 1 && count % 100 != 11 ? "строке" : "строках";
}

// An encoding as people write its name.
std::string encodingShown(vyx::TextEncoding encoding) {
    // The cases hold the names whose display form is spelled out here; other encodings are shown
    // under the library's own name.
    switch (encoding) {
        case vyx::TextEncoding::Utf16LittleEndian:
            return "UTF-16 LE";
        case vyx::TextEncoding::Utf16BigEndian:
            return "UTF-16 BE";
        case vyx::TextEncoding::Koi8R:
            return "KOI8-R";
        case vyx::TextEncoding::Koi8U:
            return "KOI8-U";
        case vyx::TextEncoding::Cp866:
            return "CP866";
        case vyx::TextEncoding::Iso8859_5:
            return "ISO-8859-5";
        case vyx::TextEncoding::MacCyrillic:
            return "Mac Cyrillic";
        default:
            return vyx::encodingName(encoding);
    }
}

std::string dialectShown(vyx::Dialect dialect) {
    switch (dialect) {
        case vyx::Dialect::Spreadsheet:
            return "текст электронной таблицы";
        case vyx::Dialect::Anki:
            return "заметки Anki";
        case vyx::Dialect::Comma:
            return "список через запятую";
        case vyx::Dialect::Semicolon:
            return "список через точку с запятой";
        // Leaves the switch for the general word below, which also serves a dialect that has no
        // case here.
        case vyx::Dialect::Plain:
            break;
    }
    return "список";
}

}  // namespace

// Translates the notices one by one and keeps their order, so the warnings come out as the run
// reported them. A report without notices gives an empty vector.
std::vector<Warning> warningsOf(const vyx::ConversionReport& report) {
    std::vector<Warning> warnings;
    for (const vyx::Notice& notice : report.notices) {
        Warning warning;
        // Line and count are copied before the kind is known; the cases add only what their kind
        // needs besides, and warningText() reads only the fields that belong to the kind.
        warning.line = notice.line;
        warning.count = notice.count;
        switch (notice.kind) {
            case vyx::Notice::Kind::NotUtf8:
                warning.kind = WarningKind::ReadInCodePage;
                // For this kind the notice's count is a byte position within the line, not a
                // number of lines, so it goes into `byte`, which is where warningText() looks for
                // it.
                warning.byte = notice.count;
                warning.name = notice.text;
                break;
            case vyx::Notice::Kind::LinesWithoutTab:
                warning.kind = WarningKind::LinesWithoutTab;
                break;
            case vyx::Notice::Kind::MixedEncodings:
                warning.kind = WarningKind::MixedEncodings;
                warning.name = encodingShown(notice.encoding);
                break;
            case vyx::Notice::Kind::EncodingGuessed:
                warning.kind = WarningKind::EncodingGuessed;
                warning.name = encodingShown(notice.encoding);
                break;
            case vyx::Notice::Kind::DialectRead:
                warning.kind = WarningKind::DialectRead;
                warning.name = dialectShown(notice.dialect);
                break;
            case vyx::Notice::Kind::NameFromFile:
                warning.kind = WarningKind::NameFromFile;
                warning.name = notice.text;
                break;
            default:
                // This continues the for loop, not the switch, so push_back() is skipped. Without
                // it a notice of another kind would be stored under the default kind,
                // ReadInCodePage, and shown with the wrong sentence.
                continue;
        }
        warnings.push_back(warning);
    }
    return warnings;
}

std::string warningText(const Warning& warning) {
    const std::string line = std::to_string(warning.line);
    switch (warning.kind) {
        case WarningKind::ReadInCodePage:
            return "Строка " + line + " не в UTF-8 (байт " + std::to_string(warning.byte) +
                   "), и весь список прочитан как " + warning.name;
        case WarningKind::LinesWithoutTab:
            if (warning.count == 1) {
                return "В строке " + line + " нет TAB: слово продолжается на следующей строке";
            }
            return "В " + std::to_string(warning.count) + " " + linesWord(warning.count) +
                   " нет TAB, первая — строка " + line + ": слово продолжается на следующей строке";
        case WarningKind::MixedEncodings:
            if (warning.count == 1) {
                return "Строка " + line + " не в UTF-8 и прочитана как " + warning.name;
            }
            return "В " + std::to_string(warning.count) + " " + linesWord(warning.count) +
                   " не UTF-8, первая — строка " + line + ": они прочитаны как " + warning.name;
        case WarningKind::EncodingGuessed:
            return "Файл прочитан как " + warning.name;
        case WarningKind::DialectRead:
            return "Файл прочитан как " + warning.name;
        case WarningKind::NameFromFile:
            return "В файле нет строки с именем картотеки: она названа «" + warning.name + "»";
    }
    // Each enumerator returns above, so only a value outside the enumeration gets here, and it
    // gives an empty string.
    return {};
}

}  // namespace vyxui
