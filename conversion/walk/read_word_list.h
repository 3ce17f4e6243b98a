// SPDX-License-Identifier: MIT
#pragma once

// Reading a word list without a card document: into a handler (tests and the fuzzer, which
// look at the walk itself) or into a recorder of its first cards (the preview).

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "decode/text_decoder.h"
#include "interfaces/byte_source.h"
#include "interfaces/word_list_handler.h"
#include "vyx/options.h"
#include "vyx/report.h"
#include "vyx/status.h"
#include "walk/list_shape.h"
#include "walk/word_list_walker.h"

namespace vyx {

inline ConversionOptions plainReading() {
    ConversionOptions options;
    options.format = ListFormat::Plain;
    return options;
}

// How a list is walked: its shape (the plain one unless read automatically) and the walk's
// options, from a look at its start. `listName` names a list that has no name line.
struct ReadingPlan {
    ListShape shape;
    WalkOptions walk;
    std::string head;  // the decoded start the look took (automatic reading only)
    // Fails where the list could not be read from its start again after the look.
    Status status;
};
ReadingPlan planReading(ByteSource& source, const ConversionOptions& options,
                        const std::string& listName);

// Keeps what the walk finds until the reading is settled: a walk taken for UTF-8 that has to
// start over in the code page hands on nothing of its first try. Stops the walk once it holds
// `cardLimit` cards.
class WordListRecorder final : public WordListHandler {
public:
    struct Card {
        std::string word;
        std::string translation;
        bool plain;
    };

    explicit WordListRecorder(std::size_t cardLimit = std::numeric_limits<std::size_t>::max())
        : cardLimit_(cardLimit) {}

    void nameRead(std::string_view name) override { name_ = name; }
    void cardRead(std::string_view word, std::string_view translation) override {
        cards_.push_back({std::string(word), std::string(translation), false});
    }
    void plainCardRead(std::string_view word, std::string_view translation) override {
        cards_.push_back({std::string(word), std::string(translation), true});
    }
    bool failed() const override { return cards_.size() >= cardLimit_; }

    void clear() {
        name_.clear();
        cards_.clear();
    }
    // Hands what it holds on to `handler`, as the walk would have.
    void replay(WordListHandler& handler);

    const std::string& name() const { return name_; }
    std::vector<Card>& cards() { return cards_; }

private:
    std::size_t cardLimit_;
    std::string name_;
    std::vector<Card> cards_;
};

// Walks the text `decoder` decodes into `recorder` as `plan` says, starting over in the code
// page where text taken for UTF-8 is not; fills `report` as a run does.
Status recordWordList(TextDecoder& decoder, ByteSource& source, ReadingPlan& plan,
                      WordListRecorder& recorder, ConversionReport& report);

// Decodes and walks a word list held in memory, read automatically (UTF-8, or the ANSI code
// page where it is not), into `handler`. Fails as a conversion would (empty text, invalid
// UTF-8 under the mark, a remainder without a TAB). For tests and the fuzzer, which look at
// the walk without a card document.
// Read as `options` say, the plain format by default.
Status readWordList(std::string_view bytes, WordListHandler& handler,
                    const ConversionOptions& options = plainReading());

}  // namespace vyx
