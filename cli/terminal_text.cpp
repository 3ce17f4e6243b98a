// SPDX-License-Identifier: MIT
#include "terminal_text.h"

#include "vyx/messages.h"

namespace vyxconv {

namespace {

void appendOctal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

// The length of the valid UTF-8 sequence at `at`, or 0 when the bytes there are not one.
std::size_t sequenceLength(const std::string& text, std::size_t at, std::uint32_t& codePoint) {
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = codePoint << 6 | (byte(at + i) & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

}  // namespace

std::string escapeControls(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += text[at++];
            continue;
        }
        if (byte < 0x80 && byte >= 0x07 && byte <= 0x0D) {
            out += '\\';
            out += "abtnvfr"[byte - 0x07];
            ++at;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = byte >= 0x80 ? sequenceLength(text, at, codePoint) : 0;
        if (length != 0 && codePoint >= 0xA0) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        // A control character, or a byte that starts no valid sequence: each byte escaped.
        const std::size_t end = at + (length != 0 ? length : 1);
        for (; at < end; ++at) {
            appendOctal(out, static_cast<unsigned char>(text[at]));
        }
    }
    return out;
}

std::string failureLine(const std::string& file, const vyx::Status& status) {
    std::string line = vyx::messageForDisplay(vyx::errorText(status));
    if (!vyx::errorTextNamesFile(status)) {
        line = file + ": " + line;
    }
    return escapeControls(line);
}

std::string invalidUtf8Warning(const std::string& name, const vyx::ConversionReport& report) {
    // A list in the ANSI code page from its first line is what the rule is for; only one that
    // looked like UTF-8 until it broke is worth a word.
    if (!report.readAsAnsiCodePage || !report.validUtf8BeforeInvalid) {
        return {};
    }
    return escapeControls("warning: " + quoted(name) + " is not valid UTF-8 at line " +
                          std::to_string(report.invalidUtf8Line) + " (byte " +
                          std::to_string(report.invalidUtf8Byte) + "); read as " +
                          report.ansiCodePageName + " (use --encoding to choose)");
}

std::string lineWithoutTabWarning(const std::string& name, const vyx::ConversionReport& report) {
    if (report.linesWithoutTab == 0) {
        return {};
    }
    std::string line = "warning: line " + std::to_string(report.firstLineWithoutTab) + " of " +
                       quoted(name) + " has no TAB; it runs on into the next card's word";
    if (report.linesWithoutTab > 1) {
        line += " (" + std::to_string(report.linesWithoutTab) + " such lines)";
    }
    return escapeControls(line);
}

}  // namespace vyxconv
