// SPDX-License-Identifier: MIT
#pragma once

// The first pass over a word list that reads as UTF-8 (see inspectText()), run on a thread of
// its own over a second reader of the word list, while the caller converts the text as UTF-8
// on the strength of its first bytes. The conversion's output stands only once this pass
// confirms that the text is UTF-8 and gives its length.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "byte_source.h"
#include "conversion.h"
#include "status.h"
#include "text_decoding.h"

namespace vyx {

// Whether a conversion measures UTF-8 text alongside (the default, where the word list can be
// read twice at once), or first, as it does where it cannot. Test seam: lets the tests of a
// word list that changes while it is read hold each way to its own moments. Not
// thread-safe to change while converting.
bool measuringAlongside();
void setMeasuringAlongsideForTesting(bool alongside);

class MeasuringThread {
public:
    MeasuringThread(std::unique_ptr<ByteSource> reader, std::string displayName,
                    TextEncoding encoding);
    ~MeasuringThread();  // waits for the pass
    MeasuringThread(const MeasuringThread&) = delete;
    MeasuringThread& operator=(const MeasuringThread&) = delete;

    // Whether the pass has already ended in a way that makes converting as UTF-8 useless:
    // a failure, or text that is not UTF-8. Does not wait.
    bool refuted() const { return refuted_.load(std::memory_order_acquire); }
    // Waits for the end of the pass; its outcome, and what it found where it succeeded.
    const Status& wait();
    const TextInfo& info() const { return info_; }

private:
    std::unique_ptr<ByteSource> reader_;
    std::string displayName_;
    TextEncoding encoding_;
    Status status_;
    TextInfo info_;
    std::atomic<bool> refuted_{false};
    std::thread thread_;  // last: starts once the members it uses exist
};

}  // namespace vyx
