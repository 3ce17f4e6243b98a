// SPDX-License-Identifier: MIT
#include "WindowMessages.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "Utf8Letters.h"
#include "vyx/encodings.h"
#include "vyx/messages.h"

namespace vyxui {

namespace {

// "строке" or "строках", as a Russian number asks of the word in the locative: 1, 21, 101
// take the singular, 11 does not.
const char* linesWord(std::uint64_t count) {
    // The last two digits overrule the last one: 111 ends in 1 but also in 11, so it takes the
    // plural, while 121 takes the singular.
    return count % 10 == 1 && count % 100 != 11 ? "строке" : "строках";
}

// The encoding a notice names: a multi-byte ANSI code page (Windows in East Asia) has no
// choosable name, and comes by the system's own.
std::string noticeEncoding(const vyx::Notice& notice) {
    // Automatic marks the notice whose encoding is named only in its text. Passing it on to
    // encodingTitle() would show "авто", which says nothing of how the list was read.
    return notice.encoding == vyx::TextEncoding::Automatic ? notice.text
                                                           : encodingTitle(notice.encoding);
}

// Where a decision the reading took can be changed: the preview's control of that name.
std::string changedIn(const std::string& controls) {
    // The leading space belongs to the result, so callers append it straight to their sentence.
    return " (" + controls + " в окне «Просмотр…»)";
}

// An empty path stands for standard input, so an empty list from there reads: Список слов
// "(стандартный ввод)" пуст. Other paths go through visibleName(), which keeps a line break or a
// direction mark in a file name from disturbing the message around it.
std::string quoted(const std::string& path) {
    return "\"" + (path.empty() ? std::string("(стандартный ввод)") : visibleName(path)) + "\"";
}

// What a file that is no word list is, from the kind its signature names ("PNG", "ZIP"…).
std::string kindShown(const std::string& kind) {
    // Only kinds that need Russian words or an explanation are listed. The match is exact, so the
    // spellings must be those the status's detail uses.
    static const struct {
        const char* kind;
        const char* shown;
    } kKinds[] = {
        {"Windows program", "программа Windows"},
        {"ELF", "программа (ELF)"},
        {"Java class", "класс Java"},
        {"Microsoft Office", "документ Microsoft Office"},
        {"ZIP", "архив ZIP (им бывает и документ .docx, .xlsx, .odt)"},
    };
    for (const auto& entry : kKinds) {
        if (kind == entry.kind) {
            return entry.shown;
        }
    }
    // A kind outside the table is shown by its own name: "PNG" gives "файл PNG".
    return "файл " + kind;
}

// Russian for the errno values a user meets with word lists, card files and folders. glibc
// has its own translations, but only where the locale is Russian and its language pack is
// installed; the window speaks Russian everywhere.
const char* russianErrno(int code) {
#ifdef _WIN32
    (void)code;
    return nullptr;  // Windows' codes are not errno values, and its texts are the system's
#else
    // A new case here needs its code in kKnownErrno as well, or systemShown() will not recognise
    // that code's text; systemText() would find it, as it starts from the code itself.
    switch (code) {
        case ENOENT:
            return "Нет такого файла или папки";
        case EACCES:
            return "Нет прав доступа";
        case EPERM:
            return "Операция не разрешена";
        case EROFS:
            return "Файловая система доступна только для чтения";
        case ENOSPC:
            return "На диске не осталось места";
        case EDQUOT:
            return "Превышена дисковая квота";
        case EISDIR:
            return "Это папка";
        case ENOTDIR:
            return "Это не папка";
        case EBUSY:
            return "Устройство или ресурс занято";
        case ETXTBSY:
            return "Файл занят";
        case EIO:
            return "Ошибка ввода-вывода";
        case ENAMETOOLONG:
            return "Слишком длинное имя файла";
        case EEXIST:
            return "Файл уже существует";
        case ELOOP:
            return "Слишком много уровней символических ссылок";
        case EMFILE:
            return "Слишком много открытых файлов";
        case ENFILE:
            return "Слишком много открытых файлов в системе";
        case ENOMEM:
            return "Не хватает памяти";
        case EFBIG:
            return "Файл слишком велик";
        case ENXIO:
            return "Нет такого устройства или адреса";
        case ENODEV:
            return "Нет такого устройства";
        case EBADF:
            return "Неверный дескриптор файла";
        case EINVAL:
            return "Недопустимый аргумент";
        case EAGAIN:
            return "Ресурс временно недоступен";
        case ESTALE:
            return "Устаревший дескриптор сетевого файла";
        case ENOTCONN:
            return "Нет соединения";
        case ETIMEDOUT:
            return "Время ожидания истекло";
        default:
            // Null tells systemText() to fall back on the system's own text.
            return nullptr;
    }
#endif
}

// The values russianErrno() knows, for finding the code a status's text was made from.
#ifndef _WIN32
constexpr int kKnownErrno[] = {ENOENT,  EACCES, EPERM,   EROFS,    ENOSPC,       EDQUOT, EISDIR,
                               ENOTDIR, EBUSY,  ETXTBSY, EIO,      ENAMETOOLONG, EEXIST, ELOOP,
                               EMFILE,  ENFILE, ENOMEM,  EFBIG,    ENXIO,        ENODEV, EBADF,
                               EINVAL,  EAGAIN, ESTALE,  ENOTCONN, ETIMEDOUT};
#endif

// A status's system text in Russian. The run made it with vyx::systemErrorText() in this
// process, so the text itself tells the code it came from: no code needs carrying through the
// conversion's layers beside it. A text not recognised is shown as the system gave it.
std::string systemShown(const std::string& system) {
#ifndef _WIN32
    // Turns each known code into its system text again and compares, which works as long as
    // vyx::systemErrorText() gives the same text for a code now as when the status was made.
    for (const int code : kKnownErrno) {
        if (system == vyx::systemErrorText(code)) {
            // The list may hold only codes with a case in russianErrno(): a null pointer from
            // there must not be turned into a std::string.
            return russianErrno(code);
        }
    }
#endif
    // Also the way out for an empty text, and on Windows for every text, since the search is not
    // compiled there.
    return system;
}

// "comma-separated", as the missing-TAB error's detail says how the list looks.
std::string lookShown(const std::string& detail) {
    if (detail == "comma-separated") {
        return "через запятую";
    }
    // A look with no translation here is put into the sentence as it came.
    return detail;
}

}  // namespace

// Builds the sentence for a failed run from the status's kind. What the other fields mean depends
// on that kind: `detail`, for one, may be a file kind, a separator, a size limit, an encoding name
// or a whole message. A status without an error gives an empty string.
std::string windowErrorText(const vyx::Status& status) {
    // These three are prepared for whatever kind follows, though some sentences use none of them;
    // an unused one costs a little work and changes nothing.
    const std::string path = quoted(status.path());
    const std::string line = std::to_string(status.line());
    const std::string system = systemShown(status.system());
    switch (status.kind()) {
        case vyx::ErrorKind::None:
            return {};
        case vyx::ErrorKind::Cancelled:
            return "Создание карточек отменено";
        case vyx::ErrorKind::InvalidPath:
            // An invalid path that is empty means that no file was chosen, so the user is told to
            // pick one rather than that the path has bad characters.
            return status.path().empty() ? noFileSelectedText()
                                         : "Недопустимые символы в пути к файлу";
        case vyx::ErrorKind::PathNotFound:
            return "Указанный путь не найден";
        case vyx::ErrorKind::FileNotFound:
            return "Указанный файл не найден";
        case vyx::ErrorKind::PathTooLong:
            return "Указанный путь слишком длинный";
        case vyx::ErrorKind::CannotOpen:
            return "Не удаётся открыть файл " + path + ". " + system;
        case vyx::ErrorKind::NotRegularFile:
            return "Не удаётся открыть файл " + path + ": это не обычный файл";
        case vyx::ErrorKind::CannotRead:
            return "Не удаётся прочитать файл " + path + ". " + system;
        case vyx::ErrorKind::CannotCreate:
            return "Не удаётся создать файл " + path + ". " + system;
        case vyx::ErrorKind::CannotCreateTemporary:
            return "Не удаётся создать временный файл в папке " + path + ". " + system;
        case vyx::ErrorKind::CannotWriteTemporary:
            return "Не удаётся записать временный файл в папке " + path + ". " + system;
        case vyx::ErrorKind::EmptyWordList:
            return "Список слов " + path + " пуст";
        case vyx::ErrorKind::NotText:
            // With a detail the sentence names what the file is; without one it says only that the
            // data are binary. The std::string() around the first arm gives both arms of the
            // conditional one type.
            return "Файл " + path + " — не список слов: " +
                   (status.detail().empty() ? std::string("в нём двоичные данные, а не текст")
                                            : "это " + kindShown(status.detail()));
        case vyx::ErrorKind::InvalidUtf8:
            return "Файл " + path + " не в кодировке UTF-8 (строка " + line + ", байт " +
                   std::to_string(status.byte()) + ")";
        case vyx::ErrorKind::MissingTab:
            // "separator=" is 10 characters long, and the rest of the detail is the separator that
            // was looked for: "separator=|" gives "нет «|» между словом и переводом". A shorter or
            // empty detail simply compares unequal, so substr(10) runs only when the prefix is
            // there.
            if (status.detail().compare(0, 10, "separator=") == 0) {
                return "В строке " + line + " файла " + path + " нет «" +
                       visibleName(status.detail().substr(10)) + "» между словом и переводом";
            }
            // Any other detail describes how the list looks, and adds advice: "comma-separated"
            // says the list looks comma-separated and asks for a TAB between each word and its
            // translation. An empty detail ends the sentence after the missing TAB.
            return "В строке " + line + " файла " + path + " нет TAB между словом и переводом" +
                   (status.detail().empty()
                        ? std::string()
                        : "; список похож на список " + lookShown(status.detail()) +
                              ": поставьте TAB между каждым словом и его переводом");
        case vyx::ErrorKind::LineTooLong:
            // For this kind the detail is the limit itself, already text, and is followed by its
            // unit here.
            return "Строка " + line + " файла " + path + " слишком длинная (больше " +
                   status.detail() + " МиБ)";
        case vyx::ErrorKind::ChangedWhileReading:
            return "Список слов " + path + " изменился, пока его читали";
        case vyx::ErrorKind::EncodingUnavailable:
            return "Кодировка \"" + status.detail() + "\" недоступна";
        case vyx::ErrorKind::CannotReadStandardInput:
            return "Не удаётся прочитать стандартный ввод. " + system;
        case vyx::ErrorKind::CannotWriteStandardOutput:
            return "Не удаётся записать в стандартный вывод. " + system;
        case vyx::ErrorKind::OutOfMemory:
            return "Не хватает памяти, чтобы преобразовать " + path;
        case vyx::ErrorKind::Unexpected:
            // The failure's own words, which may be the library's English: said to be
            // unexpected, so that the box does not read as plain English alone.
            return "Непредвиденная ошибка: " + status.detail();
    }
    // The switch has no default, so a compiler that checks switches over enumerations can point to
    // an error kind without a sentence. A value that matches no case gives an empty string.
    return {};
}

// Builds the sentence for one notice. `count` changes its meaning with the kind: a byte position,
// a number of lines, of columns or of cards. A new case has to read it as its own kind fills it.
std::string windowNoticeText(const vyx::Notice& notice) {
    const std::string line = std::to_string(notice.line);
    const std::string count = std::to_string(notice.count);
    switch (notice.kind) {
        case vyx::Notice::Kind::NotUtf8:
            // `count` is the byte within the line; `text` the code page's name.
            return "Строка " + line + " не в UTF-8 (байт " + count +
                   "), и весь список прочитан как " + notice.text;
        case vyx::Notice::Kind::MixedEncodings:
            // Counts of one get a sentence of their own here and in the kinds below, since "первая
            // — строка" makes sense only when there are several.
            if (notice.count == 1) {
                return "Строка " + line + " не в UTF-8 и прочитана как " + noticeEncoding(notice);
            }
            return "В " + count + " " + linesWord(notice.count) + " не UTF-8, первая — строка " +
                   line + ": они прочитаны как " + noticeEncoding(notice);
        case vyx::Notice::Kind::LinesWithoutTab:
            if (notice.count == 1) {
                return "В строке " + line + " нет TAB: слово продолжается на следующей строке";
            }
            return "В " + count + " " + linesWord(notice.count) + " нет TAB, первая — строка " +
                   line + ": слово продолжается на следующей строке";
        case vyx::Notice::Kind::EncodingGuessed:
            // Encoding and dialect share the words "Файл прочитан как"; the titles that follow are
            // phrased to fit after them.
            return "Файл прочитан как " + noticeEncoding(notice);
        case vyx::Notice::Kind::DialectRead:
            return "Файл прочитан как " + dialectTitle(notice.dialect);
        case vyx::Notice::Kind::NameFromFile:
            return "В файле нет строки с именем картотеки: она названа «" + notice.text + "»";
        case vyx::Notice::Kind::BlankLinesSkipped:
            if (notice.count == 1) {
                return "Пустая строка " + line + " пропущена";
            }
            return "Пропущены пустые строки: " + count + ", первая — строка " + line;
        case vyx::Notice::Kind::NoCards:
            return "Не записано ни одной карточки: в списке есть текст" +
                   (notice.line == 0 ? std::string() : " (первая строка с ним — " + line + ")") +
                   ", но ни одна строка не разделилась на слово и перевод" +
                   changedIn("«Разделитель», «Между карточками»");
        case vyx::Notice::Kind::QuoteReadAsText:
            return "В строке " + line +
                   " кавычка открывает ячейку, но не закрыта, как их закрывают таблицы: такие "
                   "кавычки прочитаны как текст, и ни одна ячейка в кавычках не переходит на "
                   "другую строку";
        case vyx::Notice::Kind::HeaderSkipped:
            // The heading's text comes from the list, so it goes through visibleName() before it
            // is quoted; when it is empty, the quotation is dropped with its brackets.
            return "Строка " + line + " — заголовки столбцов" +
                   (notice.text.empty() ? std::string() : " («" + visibleName(notice.text) + "»)") +
                   ", а не карточка" + changedIn("«Первая строка»");
        case vyx::Notice::Kind::FirstLineIsCard:
            // Without a line number the first line is meant, so 0 is shown as 1. The separator is
            // likewise optional, and is named by separatorTitle(), so a tab reads "(табуляция)"
            // instead of being an invisible character in brackets.
            return "В строке " + (notice.line == 0 ? std::string("1") : line) +
                   " есть текст по обе стороны от разделителя" +
                   (notice.separator.empty() ? std::string()
                                             : " (" + separatorTitle(notice.separator) + ")") +
                   ": она прочитана как карточка, а не имя картотеки" +
                   changedIn("«Первая строка»");
        case vyx::Notice::Kind::ColumnsChosen:
            // The column numbers are shown as the notice holds them, with nothing added, so they
            // must already be counted the way the user counts columns.
            return "Стороны карточек — столбцы " + std::to_string(notice.wordColumn) + " и " +
                   std::to_string(notice.translationColumn) +
                   changedIn("«Столбец слова», «Столбец перевода»");
        case vyx::Notice::Kind::ColumnsDropped:
            // Here `count` is a number of columns and `text`, when present, what is quoted after
            // it: 2 gives "Отброшены лишние столбцы: 2".
            return "Отброшены лишние столбцы: " + count +
                   (notice.text.empty() ? std::string() : " («" + visibleName(notice.text) + "»)") +
                   changedIn("«Столбец слова», «Столбец перевода»");
        case vyx::Notice::Kind::EmptySidesKept:
            if (notice.count == 1) {
                return "У карточки в строке " + line + " пустая сторона";
            }
            return "Карточки с пустой стороной: " + count + ", первая — в строке " + line;
        case vyx::Notice::Kind::ExtraCellsJoined:
            // The brackets around the conditional are needed: + binds tighter than ?:, so without
            // them the explanation and the place to change it would be attached only to the
            // sentence for several lines.
            return (notice.count == 1
                        ? "В строке " + line + " ячеек больше, чем в остальных"
                        : "Строки с лишними ячейками: " + count + ", первая — строка " + line) +
                   ": лишние ячейки вошли в перевод как есть" +
                   changedIn("«Разделитель», «Столбец перевода»");
        case vyx::Notice::Kind::HtmlRead:
            return "Ячейки списка — HTML: теги убраны, остался текст" + changedIn("«HTML»");
        case vyx::Notice::Kind::SeparatorsFound:
            // Both separators go through separatorTitle(), so a tab and a line end are shown by
            // name: "Разделитель ячеек — табуляция, карточек — конец строки".
            return "Разделитель ячеек — " + separatorTitle(notice.separator) + ", карточек — " +
                   separatorTitle(notice.rowSeparator) +
                   changedIn("«Разделитель», «Между карточками»");
    }
    return {};
}

// Gathers a run's messages in a fixed order: the lack of cards if no notice tells of it, then the
// notices in the report's order, then the skipped blank lines if no notice tells of those. The two
// checks keep a fact held both in the report's counters and in a notice from being told twice.
std::vector<std::string> warningsOf(const vyx::ConversionReport& report) {
    std::vector<std::string> warnings;
    // A list with text but not one card: written, but as an empty card file, which is
    // rarely what was meant (an empty list is an error of its own).
    // The reading tells of it in a notice of its own, which names the first line with text;
    // a report without one still gets the window's words.
    const bool noCardsTold = std::any_of(
        report.notices.begin(), report.notices.end(),
        [](const vyx::Notice& notice) { return notice.kind == vyx::Notice::Kind::NoCards; });
    // The search above has to cover all notices before this line, because this message goes in
    // front of theirs.
    if (report.cardCount == 0 && !noCardsTold) {
        warnings.push_back("Не записано ни одной карточки: в списке нет строк «слово TAB перевод»");
    }
    bool blankLinesTold = false;
    for (const vyx::Notice& notice : report.notices) {
        // The flag keeps its value once set, so a later notice of another kind does not clear it.
        blankLinesTold = blankLinesTold || notice.kind == vyx::Notice::Kind::BlankLinesSkipped;
        warnings.push_back(windowNoticeText(notice));
    }
    // Blank lines passed over between cards are counted in the report; the window tells of
    // them as the notice would.
    if (report.blankLinesSkipped != 0 && !blankLinesTold) {
        vyx::Notice notice;
        notice.kind = vyx::Notice::Kind::BlankLinesSkipped;
        notice.line = report.firstBlankLineSkipped;
        notice.count = report.blankLinesSkipped;
        warnings.push_back(windowNoticeText(notice));
    }
    return warnings;
}

// The titles are shown both as choices and inside sentences, so they are bare names without quotes
// or a full stop. Automatic has one as well, which is why noticeEncoding() has to catch it first.
std::string encodingTitle(vyx::TextEncoding encoding) {
    switch (encoding) {
        case vyx::TextEncoding::Automatic:
            return "авто";
        case vyx::TextEncoding::Utf8:
            return "UTF-8";
        case vyx::TextEncoding::Utf16LittleEndian:
            return "UTF-16 LE";
        case vyx::TextEncoding::Utf16BigEndian:
            return "UTF-16 BE";
        case vyx::TextEncoding::Utf32LittleEndian:
            return "UTF-32 LE";
        case vyx::TextEncoding::Utf32BigEndian:
            return "UTF-32 BE";
        case vyx::TextEncoding::Windows1251:
            return "windows-1251";
        case vyx::TextEncoding::Windows1252:
            return "windows-1252";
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
    }
    // Reached by a value that none of the cases lists, for which the library's own name is used.
    return vyx::encodingName(encoding);
}

std::string dialectTitle(vyx::Dialect dialect) {
    switch (dialect) {
        case vyx::Dialect::Spreadsheet:
            return "текст электронной таблицы";
        case vyx::Dialect::Anki:
            return "заметки Anki";
        case vyx::Dialect::Comma:
            return "список через запятую";
        case vyx::Dialect::Semicolon:
            return "список через точку с запятой";
        case vyx::Dialect::Custom:
            return "список с другими разделителями";
        case vyx::Dialect::Plain:
            // Plain shares the return below with any value that has no case.
            break;
    }
    return "простой список";
}

// Only these exact one-character separators have names. A longer one is quoted whole, so ", " is
// shown as «, » and not as "запятая", and a control character inside it becomes readable through
// visibleName().
std::string separatorTitle(const std::string& separator) {
    if (separator == "\t") {
        return "табуляция";
    }
    if (separator == ",") {
        return "запятая";
    }
    if (separator == ";") {
        return "точка с запятой";
    }
    if (separator == "\n") {
        return "конец строки";
    }
    return "«" + visibleName(separator) + "»";
}

// Replaces the characters that act on the text instead of showing: control characters, marks that
// change the writing direction, and the Unicode line and paragraph separators. A line break would
// split a message, and a direction override could make a name read as another one. "a\nb" becomes
// "a[U+000A]b"; the rest is copied byte for byte.
std::string visibleName(const std::string& name) {
    std::string shown;
    // The loop has no step of its own: nextCodePoint() moves `at` past at least one byte each
    // time, which is what ends it.
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t start = at;
        const std::uint32_t c = nextCodePoint(name, at);
        // A stray byte comes back with kStrayByte set, far above these ranges, so a lone byte 0x85
        // is not taken for the control character U+0085.
        const bool acts = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E ||
                          c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                          (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
        if (acts) {
            // The highest code tested above is U+2069, so the text is at most 8 characters and a
            // terminator, well within 16.
            char code[16];
            std::snprintf(code, sizeof code, "[U+%04X]", static_cast<unsigned>(c));
            shown += code;
        } else {
            shown.append(name, start, at - start);  // a stray byte too, as the name holds it
        }
    }
    return shown;
}

// For callers that hold the code itself, where systemShown() has only its text. Codes without a
// Russian text, and on Windows all codes, give the system's.
std::string systemText(int code) {
    const char* russian = russianErrno(code);
    return russian != nullptr ? russian : vyx::systemErrorText(code);
}

// Call with the code saved right after the failure, as later calls may overwrite errno before the
// text is made.
std::string cannotOpenDirectoryText(const std::string& path, int code) {
    return "Не удаётся открыть папку \"" + path + "\". " + systemText(code);
}

// Kept as a function so that windowErrorText(), which gives it for an invalid path that is empty,
// and other callers say it in the same words.
std::string noFileSelectedText() {
    return "Не выбран исходный файл: выберите список слов в списке файлов";
}

}  // namespace vyxui
