// SPDX-License-Identifier: MIT
#include "walk/read_word_list.h"

#include <string>
#include <vector>

#include "decode/text_decoder.h"
#include "interfaces/byte_source.h"
#include "simd/byte_scan.h"
#include "walk/word_list_walker.h"

namespace vyx {

namespace {

// Keeps what the walk finds until the reading is settled: a walk taken for UTF-8 that has to
// start over in the code page hands on nothing of its first try.
class Recorder final : public WordListHandler {
public:
    void nameRead(std::string_view name) override { name_ = name; }
    void cardRead(std::string_view word, std::string_view translation) override {
        cards_.push_back({std::string(word), std::string(translation), false});
    }
    void plainCardRead(std::string_view word, std::string_view translation) override {
        cards_.push_back({std::string(word), std::string(translation), true});
    }
    void clear() {
        name_.clear();
        cards_.clear();
    }
    void replay(WordListHandler& handler) {
        handler.nameRead(padded(name_));
        for (Card& card : cards_) {
            const std::string_view word = padded(card.word);
            const std::string_view translation = padded(card.translation);
            if (card.plain) {
                handler.plainCardRead(word, translation);
            } else {
                handler.cardRead(word, translation);
            }
            if (handler.failed()) {
                return;
            }
        }
    }

private:
    struct Card {
        std::string word;
        std::string translation;
        bool plain;
    };
    // The texts handed on are followed by the padding the walk promises.
    static std::string_view padded(std::string& text) {
        const std::size_t size = text.size();
        text.append(scan::kPadding, '\0');
        return std::string_view(text.data(), size);
    }

    std::string name_;
    std::vector<Card> cards_;
};

}  // namespace

Status readWordList(std::string_view bytes, WordListHandler& handler,
                    const ConversionOptions& options) {
    MemorySource source(bytes);
    const bool automatic = options.format == ListFormat::Automatic;
    TextDecoder decoder(source, options.encoding, automatic);
    ListShape shape;
    WalkOptions walkOptions;
    if (automatic) {
        std::string head;
        shape = lookAtShape(source, options.encoding, head);
        walkOptions.tidy = true;
        walkOptions.firstLineIsCard = !shape.nameLine;
    }
    walkOptions.nameGiven = options.nameGiven;
    walkOptions.name = options.name;
    ConversionReport report;
    std::uint64_t reported = 0;
    Recorder recorder;
    for (;;) {
        Status status =
            walkText(decoder, source, recorder, nullptr, reported, report, shape, walkOptions);
        if (!decoder.restartNeeded()) {
            if (status.ok()) {
                recorder.replay(handler);
            }
            return status;
        }
        recorder.clear();
        status = decoder.restartInCodePage();
        if (!status.ok()) {
            return status;
        }
    }
}

}  // namespace vyx
