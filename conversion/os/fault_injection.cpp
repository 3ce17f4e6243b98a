// SPDX-License-Identifier: MIT
#include "os/fault_injection.h"

#include <atomic>

namespace vyx::platform {

namespace {

// Asked from the converting thread and the flushing one.
std::atomic<FaultHook> faultHook{nullptr};

}  // namespace

void setFaultHook(FaultHook hook) {
    faultHook.store(hook);
}

int injectedFault(Operation operation) {
    const FaultHook hook = faultHook.load();
    return hook != nullptr ? hook(operation) : 0;
}

}  // namespace vyx::platform
