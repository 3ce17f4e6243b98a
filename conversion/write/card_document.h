// SPDX-License-Identifier: MIT
#pragma once

// Building the card document: the XML card list in UTF-8 with a byte-order mark, written
// piece by piece as the word list is walked, through a small reused buffer.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/output_sink.h"
#include "interfaces/word_list_handler.h"
#include "vyx/options.h"
#include "vyx/status.h"

namespace vyx {

// Takes long names and translations in pieces, escaping each as it comes: a field of any
// length goes through the same small buffer.
class CardDocumentBuilder final : public WordListHandler, public FieldStream {
public:
    // Starts the document: the mark, the XML declaration and the card list's start tag.
    CardDocumentBuilder(OutputSink& sink, SideOrder order);

    void nameRead(std::string_view name) override;
    void cardRead(std::string_view word, std::string_view translation) override;
    void plainCardRead(std::string_view word, std::string_view translation) override;
    FieldStream* fieldStream() override { return this; }

    void namePiece(std::string_view piece) override;
    void nameEnd() override;
    void cardStart(std::string_view word) override;
    void translationPiece(std::string_view piece) override;
    void cardEnd() override;

    // Ends the document and hands the rest of it to the sink.
    Status finish();
    // The first failure of the sink; once it failed, nothing more is written.
    const Status& status() const { return status_; }
    bool failed() const override { return !status_.ok(); }

private:
    enum class Context { Attribute, Element };
    // The card in one piece, when it fits the buffer with `room` bytes for its two fields:
    // `putField(out, field)` puts a field at `out` and returns its end. False, having put
    // nothing, when it does not fit.
    template <typename PutField>
    bool putWholeCard(std::string_view word, std::string_view translation, std::size_t room,
                      PutField putField);
    void put(std::string_view bytes);
    void putEscaped(std::string_view text, Context context);
    void reserve(std::size_t size);
    void flush();

    OutputSink& sink_;
    SideOrder order_;
    Status status_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::string_view word_;  // the word of the card whose translation comes in pieces
};

}  // namespace vyx
