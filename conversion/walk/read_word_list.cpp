// SPDX-License-Identifier: MIT
#include "walk/read_word_list.h"

#include "simd/byte_scan.h"

namespace vyx {

namespace {

// The texts handed on are followed by the padding the walk promises.
std::string_view padded(std::string& text) {
    // The size is taken before the append, so the view ends where the text does while the NULs lie
    // just past it. The string itself grows.
    const std::size_t size = text.size();
    text.append(scan::kPadding, '\0');
    return std::string_view(text.data(), size);
}

}  // namespace

// Only automatic reading looks at the source; otherwise the shape keeps its defaults, which send
// the text to the plain walker. Callers check `status` before walking, as a failed rewind still
// returns a filled plan.
ReadingPlan planReading(ByteSource& source, const ConversionOptions& options,
                        const std::string& listName) {
    ReadingPlan plan;
    if (options.format == ListFormat::Automatic) {
        bool rewound = true;
        plan.shape = lookAtShape(source, options.encoding, plan.head, options.choices, rewound);
        if (!rewound) {
            plan.status = Status::withSystem(ErrorKind::CannotRead, source.error());
        }
        plan.walk.tidy = true;
        plan.walk.firstLineIsCard = !plan.shape.nameLine;
    }
    plan.walk.nameGiven = options.nameGiven;
    plan.walk.name = options.nameGiven ? options.name : listName;
    return plan;
}

// Padding lengthens the recorder's own strings, so its contents are good for one replay: a second
// would count the NULs as text.
void WordListRecorder::replay(WordListHandler& handler) {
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

Status recordWordList(TextDecoder& decoder, ByteSource& source, ReadingPlan& plan,
                      WordListRecorder& recorder, ConversionReport& report) {
    std::uint64_t reported = 0;
    // Walks until a pass ends without asking for a restart. Cards and report of the abandoned pass
    // are cleared first, or the next pass would add its cards to them.
    for (;;) {
        const Status status =
            walkText(decoder, source, recorder, nullptr, reported, report, plan.shape, plan.walk);
        if (!decoder.restartNeeded()) {
            return status;
        }
        recorder.clear();
        report = ConversionReport{};
        const Status restarted = decoder.restartInCodePage();
        if (!restarted.ok()) {
            return restarted;
        }
    }
}

Status readWordList(std::string_view bytes, WordListHandler& handler,
                    const ConversionOptions& options) {
    MemorySource source(bytes);
    ReadingPlan plan = planReading(source, options, options.name);
    if (!plan.status.ok()) {
        return plan.status;
    }
    TextDecoder decoder(source, options.encoding, options.format == ListFormat::Automatic);
    ConversionReport report;
    WordListRecorder recorder;
    const Status status = recordWordList(decoder, source, plan, recorder, report);
    // The handler hears nothing of a list that fails partway, not even its name, since the cards
    // wait in the recorder until the status is known.
    if (status.ok()) {
        recorder.replay(handler);
    }
    return status;
}

}  // namespace vyx
