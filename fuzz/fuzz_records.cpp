// SPDX-License-Identifier: MIT
// libFuzzer target: any text, split into records of cells by every dialect's format (and each
// quoted one with its quoted cells kept to their lines), gives exactly the records a plain
// model of the rules gives (tests/support/record_model.h): the same cells, quoted or not, the
// same lines, the same stray quotes, under every instruction set and however the text arrives
// in pieces. Then the whole automatic reading of the text, which must never fail on it but as a
// word list can, gives a card file that the conversion's own checks accept.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "record_model.h"
#include "records/dialects.h"
#include "simd/instruction_set.h"
#include "vyx/conversion.h"

namespace {

using vyx::simd::InstructionSet;
constexpr InstructionSet kEveryInstructionSet[] = {InstructionSet::Portable, InstructionSet::Sse2,
                                                   InstructionSet::Ssse3};

[[noreturn]] void failCheck(const char* what, const vyx::RecordFormat& format, std::size_t chunk) {
    std::fprintf(stderr, "CHECK FAILED: %s (cells '%s', records '%s', multiline %d, chunk %zu)\n",
                 what, format.cellSeparator.c_str(), format.recordSeparator.c_str(),
                 format.multilineQuotes ? 1 : 0, chunk);
    std::abort();
}

void checkFormat(std::string_view text, const vyx::RecordFormat& format) {
    const vyxtest::ModelReading expected = vyxtest::modelRecords(text, format);
    for (const InstructionSet set : kEveryInstructionSet) {
        vyx::simd::useForTesting(set);
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 20}) {
            // A buffer as small as the text allows, so that each run is cheap; its edges
            // are met all the same by the pieces the text comes in.
            const std::size_t capacity = text.size() + vyx::RecordTokenizer::kMinimumCapacity;
            if (!(vyxtest::tokenizedRecords(text, format, chunk, false, capacity) == expected)) {
                failCheck("the tokenizer differs from the model", format, chunk);
            }
            if (!(vyxtest::tokenizedRecords(text, format, chunk, true, capacity) == expected)) {
                failCheck("whole records taken differ from the model", format, chunk);
            }
        }
    }
    vyx::simd::useForTesting(InstructionSet::Ssse3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t count = 0;
    const vyx::DialectEntry* entries = vyx::dialectEntries(count);
    for (std::size_t i = 0; i < count; ++i) {
        vyx::RecordFormat format = entries[i].format;
        checkFormat(text, format);
        if (format.quoting == vyx::Quoting::Doubled) {
            format.multilineQuotes = false;
            checkFormat(text, format);
        }
    }
    std::string document;
    const vyx::ConversionResult result =
        vyx::convertBytes(text, vyx::ConversionOptions(), document);
    if (result.status.ok() && document.compare(0, 3, "\xEF\xBB\xBF") != 0) {
        std::fprintf(stderr, "CHECK FAILED: a card file without its mark\n");
        std::abort();
    }
    return 0;
}
