// SPDX-License-Identifier: MIT
#include "measuring_thread.h"

namespace vyx {

namespace {
bool alongside = true;
}  // namespace

bool measuringAlongside() {
    return alongside;
}

void setMeasuringAlongsideForTesting(bool on) {
    alongside = on;
}

MeasuringThread::MeasuringThread(std::unique_ptr<ByteSource> reader, std::string displayName,
                                 TextEncoding encoding)
    : reader_(std::move(reader)),
      displayName_(std::move(displayName)),
      encoding_(encoding),
      thread_([this] {
          status_ = inspectText(*reader_, displayName_, encoding_, info_);
          // Stored with release after status_ and info_ are written, so a thread that sees
          // refuted() return true also sees both. False may just mean that the pass is still
          // running.
          refuted_.store(!status_.ok() || info_.encoding != Encoding::Utf8,
                         std::memory_order_release);
      }) {}

MeasuringThread::~MeasuringThread() {
    wait();
}

const Status& MeasuringThread::wait() {
    // After the first join this is false, so the destructor may call wait() again.
    if (thread_.joinable()) {
        thread_.join();
    }
    return status_;
}

}  // namespace vyx
