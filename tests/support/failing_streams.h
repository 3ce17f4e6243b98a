// SPDX-License-Identifier: MIT
#pragma once

// Devices that break on purpose, for the run behind every conversion (conversion/run.h): a
// word list whose reads, rewinds or state fail from a chosen point on, and a card-file sink
// whose open or writes fail, each with the system's text that a real device would give. They
// count what was asked of them, so that a test can tell how far a run went after the fault.
// Unlike the fault hook (fault_hook.h) they need no file and touch nothing process-wide.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "interfaces/byte_source.h"
#include "interfaces/output_sink.h"
#include "vyx/status.h"

namespace vyxtest {

// A word list in memory on a device that breaks. A pass is one reading from the first byte:
// the first pass is pass 0, and each rewind starts the next. Once a read, rewind or state()
// has failed, every later one of its kind fails too, as on a disk that went away.
class FailingSource final : public vyx::ByteSource {
public:
    explicit FailingSource(std::string bytes, std::string systemText = "Input/output error")
        : bytes_(std::move(bytes)), text_(std::move(systemText)) {}

    // Reads fail once `count` bytes of pass `pass` have been read (0: its first read fails).
    FailingSource& failReadAfter(std::uint64_t count, int pass = 0) {
        readFailPass_ = pass;
        readFailAfter_ = count;
        return *this;
    }
    // The `call`-th rewind (from 1) fails, and every one after it.
    FailingSource& failRewind(int call) {
        rewindFailCall_ = call;
        return *this;
    }
    // The `call`-th state() (from 1) fails, and every one after it.
    FailingSource& failState(int call) {
        stateFailCall_ = call;
        return *this;
    }

    std::int64_t read(void* buffer, std::size_t capacity) override {
        ++reads_;
        if (readFailed_ || (pass_ == readFailPass_ && offset_ >= readFailAfter_)) {
            readsAfterFailure_ += readFailed_ ? 1 : 0;
            readFailed_ = true;
            return fail();
        }
        std::size_t count = std::min(capacity, bytes_.size() - offset_);
        if (pass_ == readFailPass_) {
            count =
                static_cast<std::size_t>(std::min<std::uint64_t>(count, readFailAfter_ - offset_));
        }
        if (count != 0) {
            std::memcpy(buffer, bytes_.data() + offset_, count);
        }
        offset_ += count;
        delivered_ += count;
        return static_cast<std::int64_t>(count);
    }
    bool rewind() override {
        ++rewinds_;
        if (rewindFailCall_ != 0 && rewinds_ >= rewindFailCall_) {
            fail();
            return false;
        }
        ++pass_;
        offset_ = 0;
        return true;
    }
    bool state(vyx::FileState& state) override {
        ++states_;
        if (stateFailCall_ != 0 && states_ >= stateFailCall_) {
            fail();
            return false;
        }
        state = vyx::FileState{};
        state.size = bytes_.size();
        return true;
    }
    std::string error() const override { return error_; }

    const std::string& bytes() const { return bytes_; }
    std::uint64_t reads() const { return reads_; }
    // Bytes handed out over all passes.
    std::uint64_t delivered() const { return delivered_; }
    // The pass the device is in: how many rewinds succeeded.
    int pass() const { return pass_; }
    int rewinds() const { return rewinds_; }
    int states() const { return states_; }
    bool readFailed() const { return readFailed_; }
    // Reads asked for after one had failed.
    std::uint64_t readsAfterFailure() const { return readsAfterFailure_; }

private:
    std::int64_t fail() {
        error_ = text_;
        return -1;
    }

    std::string bytes_;
    std::string text_;
    std::string error_;
    int readFailPass_ = -1;
    std::uint64_t readFailAfter_ = 0;
    int rewindFailCall_ = 0;
    int stateFailCall_ = 0;
    int pass_ = 0;
    std::size_t offset_ = 0;
    std::uint64_t reads_ = 0;
    std::uint64_t delivered_ = 0;
    int rewinds_ = 0;
    int states_ = 0;
    bool readFailed_ = false;
    std::uint64_t readsAfterFailure_ = 0;
};

// Where a card file goes on a device that breaks: its open (the `call`-th one from 1, a run
// that starts over opening again) or its writes, once `count` bytes have been written since
// the last open, fail with `failure()`; nothing is accepted after that.
class FailingSink final : public vyx::OutputSink {
public:
    explicit FailingSink(vyx::ErrorKind kind = vyx::ErrorKind::CannotWriteTemporary,
                         std::string systemText = "No space left on device")
        : failure_(vyx::Status::withSystem(kind, std::move(systemText))) {}

    FailingSink& failOpen(int call) {
        openFailCall_ = call;
        return *this;
    }
    FailingSink& failWriteAfter(std::uint64_t count) {
        writeFails_ = true;
        writeFailAfter_ = count;
        return *this;
    }

    vyx::Status open() override {
        ++opens_;
        if (failed_ || (openFailCall_ != 0 && opens_ >= openFailCall_)) {
            failed_ = true;
            return failure_;
        }
        written_.clear();
        return {};
    }
    vyx::Status write(const char* data, std::size_t size) override {
        ++writes_;
        if (failed_) {
            ++writesAfterFailure_;
            return failure_;
        }
        if (writeFails_ && written_.size() + size > writeFailAfter_) {
            failed_ = true;
            return failure_;
        }
        written_.append(data, size);
        return {};
    }

    const vyx::Status& failure() const { return failure_; }
    // What was written since the last open.
    const std::string& written() const { return written_; }
    int opens() const { return opens_; }
    std::uint64_t writes() const { return writes_; }
    std::uint64_t writesAfterFailure() const { return writesAfterFailure_; }

private:
    vyx::Status failure_;
    int openFailCall_ = 0;
    bool writeFails_ = false;
    std::uint64_t writeFailAfter_ = 0;
    bool failed_ = false;
    std::string written_;
    int opens_ = 0;
    std::uint64_t writes_ = 0;
    std::uint64_t writesAfterFailure_ = 0;
};

}  // namespace vyxtest
