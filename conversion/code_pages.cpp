/*
 * Translates between TextEncoding values and their names, and supplies the character table for
 * Windows-1251. The spellings that encodingFromName() accepts come from encodingName(), so
 * changing one there changes both directions.
 */
#include "code_pages.h"

#include "windows1251.h"

namespace vyx {

// Writes `encoding` only on a match, so a caller's earlier value survives a false return.
bool encodingFromName(std::string_view name, TextEncoding& encoding) {
    for (const TextEncoding candidate :
         {TextEncoding::Utf8, TextEncoding::Utf16LittleEndian, TextEncoding::Utf16BigEndian,
          TextEncoding::Windows1251}) {
        if (name == encodingName(candidate)) {
            encoding = candidate;
            return true;
        }
    }
    return false;
}

const char* encodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Automatic:
            return "auto";
        case TextEncoding::Utf8:
            return "utf-8";
        case TextEncoding::Utf16LittleEndian:
            return "utf-16le";
        case TextEncoding::Utf16BigEndian:
            return "utf-16be";
        case TextEncoding::Windows1251:
            return "windows-1251";
        case TextEncoding::Windows1252:
            return "windows-1252";
        case TextEncoding::Koi8R:
            return "koi8-r";
        case TextEncoding::Koi8U:
            return "koi8-u";
        case TextEncoding::Cp866:
            return "cp866";
        case TextEncoding::Iso8859_5:
            return "iso-8859-5";
    }
    return "";
}

// The same four encodings, in the same order, as the candidates in encodingFromName(); keep the
// two in step so that each name offered here is accepted there.
std::vector<std::string> encodingNames() {
    return {"utf-8", "utf-16le", "utf-16be", "windows-1251"};
}

const std::uint16_t* codePageHighHalf(TextEncoding encoding) {
    // The table starts at byte 80, so byte C0 is entry 0x40.
    return encoding == TextEncoding::Windows1251 ? kWindows1251HighHalf.data() : nullptr;
}

}  // namespace vyx
