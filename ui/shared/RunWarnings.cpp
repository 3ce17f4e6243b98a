// SPDX-License-Identifier: MIT
#include "RunWarnings.h"

namespace vyxui {

namespace {

// "строке" or "строках", as a Russian number asks of the word in the locative: 1, 21, 101
// take the singular, 11 does not.
const char* linesWord(std::uint64_t count) {
    return count % 10 == 1 && count % 100 != 11 ? "строке" : "строках";
}

}  // namespace

std::vector<Warning> warningsOf(const vyx::ConversionReport& report) {
    std::vector<Warning> warnings;
    if (report.readAsAnsiCodePage && report.validUtf8BeforeInvalid) {
        Warning warning;
        warning.kind = WarningKind::ReadInCodePage;
        warning.line = report.invalidUtf8Line;
        warning.byte = report.invalidUtf8Byte;
        warning.name = report.ansiCodePageName;
        warnings.push_back(warning);
    }
    if (report.linesWithoutTab > 0) {
        Warning warning;
        warning.kind = WarningKind::LinesWithoutTab;
        warning.line = report.firstLineWithoutTab;
        warning.count = report.linesWithoutTab;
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
    }
    return {};
}

}  // namespace vyxui
