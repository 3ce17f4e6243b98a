// SPDX-License-Identifier: MIT
#include "decode/file_signature.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "decode/utf8.h"

namespace vyx {

namespace {

struct Signature {
    std::size_t offset;  // where the signature stands
    std::string_view bytes;
    const char* kind;
    bool decides;  // see FileSignature
};

using namespace std::string_view_literals;

// One row a kind of file; the longer signature of a kind first.
constexpr Signature kSignatures[] = {
    {0, "\x89PNG\r\n\x1A\n"sv, "PNG", true},
    {0, "GIF87a"sv, "GIF", true},
    {0, "GIF89a"sv, "GIF", true},
    {0, "\xFF\xD8\xFF"sv, "JPEG", false},
    {0, "II*\0"sv, "TIFF", true},
    {0, "MM\0*"sv, "TIFF", true},
    {0, "RIFF"sv, "RIFF", false},
    {0, "%PDF-"sv, "PDF", true},
    {0, "PK\x03\x04"sv, "ZIP", true},
    {0, "PK\x05\x06"sv, "ZIP", true},
    {0, "PK\x07\x08"sv, "ZIP", true},
    {0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv, "Microsoft Office", true},
    {0, "\x1F\x8B\x08"sv, "gzip", true},
    {0, "BZh"sv, "bzip2", false},
    {0,
     "\xFD"
     "7zXZ\0"sv,
     "xz", true},
    {0, "\x28\xB5\x2F\xFD"sv, "Zstandard", true},
    {0, "7z\xBC\xAF\x27\x1C"sv, "7-Zip", true},
    {0, "Rar!\x1A\x07"sv, "RAR", true},
    {0,
     "\x7F"
     "ELF"sv,
     "ELF", true},
    {0, "MZ"sv, "Windows program", false},
    {0, "\xCA\xFE\xBA\xBE"sv, "Java class", true},
    {0, "\0asm"sv, "WebAssembly", true},
    {0, "SQLite format 3\0"sv, "SQLite", true},
    {0, "OggS\0"sv, "Ogg", true},
    {0, "fLaC"sv, "FLAC", true},
    {0, "ID3"sv, "MP3", false},
    {4, "ftyp"sv, "MP4", false},
};

bool textControl(unsigned char byte) {
    return byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r' ||
           byte == 0x1A || byte == 0x1B;
}

}  // namespace

FileSignature fileSignature(const unsigned char* bytes, std::size_t size) {
    for (const Signature& signature : kSignatures) {
        if (size >= signature.offset + signature.bytes.size() &&
            std::memcmp(bytes + signature.offset, signature.bytes.data(), signature.bytes.size()) ==
                0) {
            return {signature.kind, signature.decides};
        }
    }
    return {};
}

bool holdsBinaryData(const unsigned char* bytes, std::size_t size) {
    // NUL padding after the last line is a text's, as old editors and disk images leave it.
    std::size_t end = size;
    while (end != 0 && bytes[end - 1] == 0) {
        --end;
    }
    std::size_t nuls = 0;
    std::size_t controls = 0;
    for (std::size_t i = 0; i < end; ++i) {
        nuls += bytes[i] == 0;
        controls += bytes[i] != 0 && bytes[i] < 0x20 && !textControl(bytes[i]);
    }
    // A stray control or two is a slip of the keyboard or an editor's. Random and compressed
    // data hold a NUL in 256 bytes and another control in ten, a program far more NULs, and
    // none of them is UTF-8; text is, or is read in a code page without controls in it. A list
    // in UTF-8 that holds controls is text all the same, its controls written as U+FFFD.
    const bool manyNuls = nuls > 4 && nuls * 1000 > end;
    const bool manyControls = controls > 4 && controls * 100 > end;
    if (!manyNuls && !manyControls) {
        return false;
    }
    bool invalid = false;
    std::uint64_t units = 0;
    validUtf8Prefix(bytes, end, invalid, units);
    return invalid;
}

}  // namespace vyx
