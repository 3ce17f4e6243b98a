#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "status.h"

namespace vyx {

// Which field goes on a card's first side.
enum class SideOrder {
    Normal,   // first side = word, second side = translation
    Reverse,  // first side = translation, second side = word
};

// Told how far a run has got. Positions and the maximum count UTF-16 code units of the
// decoded word list; they are 64-bit because a word list may be larger than 2^31 units.
// All calls come from the thread that runs the conversion.
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    // Once, before the first card: the text's length in UTF-16 code units.
    virtual void maximumChanged(std::uint64_t maximum) { (void)maximum; }
    // After each card: the 1-based index of the next code unit to read. After a successful
    // run: 0.
    virtual void positionChanged(std::uint64_t position) { (void)position; }
    // Asked after each card; true stops the run as cancelled, and nothing is written.
    virtual bool cancelRequested() const { return false; }
};

// What a successful run did.
struct ConversionReport {
    std::uint64_t textLength = 0;  // UTF-16 code units of the decoded word list
    std::uint64_t cardCount = 0;
};

struct ConversionResult {
    Status status;
    ConversionReport report;
};

// The card file path for a word list: the path without its last four characters (".txt"),
// plus ".vyx".
std::string cardFilePath(const std::string& wordListPath);

// Converts the word list at `wordListPath` (UTF-8 path) into its card file beside it. The
// card file appears whole or not at all; on failure the previous card file is unchanged.
ConversionResult convertFile(const std::string& wordListPath, SideOrder order,
                             ProgressObserver* progress = nullptr);

// Converts a word list held in memory into the card document's bytes (appended to
// `document` only on success). `displayName` stands for the word list in messages.
ConversionResult convertBytes(std::string_view wordList, SideOrder order, std::string& document,
                              ProgressObserver* progress = nullptr,
                              const std::string& displayName = "<memory>");

}  // namespace vyx
