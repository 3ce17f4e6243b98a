// SPDX-License-Identifier: MIT
#include "fault_hook.h"

#include <mutex>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#endif

namespace vyxtest {

// Answers the platform layer's questions about whether a system call should fail, from one script
// shared by the whole process. Constructing a ScriptedFault resets the script and installs the
// hook; each question is then recorded, counted if it concerns the failing operation, and answered
// with 0 or the error. Destroying it removes the hook but leaves the record until the next one is
// made. As script and hook are single, one ScriptedFault may live at a time.
const char* nameOf(Operation operation) {
    switch (operation) {
        case Operation::OpenInput:
            return "OpenInput";
        case Operation::ReadInput:
            return "ReadInput";
        case Operation::CreateUnnamed:
            return "CreateUnnamed";
        case Operation::CreateTemporary:
            return "CreateTemporary";
        case Operation::WriteTemporary:
            return "WriteTemporary";
        case Operation::SetMode:
            return "SetMode";
        case Operation::SyncTemporary:
            return "SyncTemporary";
        case Operation::LinkTemporary:
            return "LinkTemporary";
        case Operation::Rename:
            return "Rename";
    }
    return "?";
}

bool isWriteStep(Operation operation) {
    // Defined by exclusion: an operation added to the enumeration counts as a write step unless it
    // is named here.
    return operation != Operation::OpenInput && operation != Operation::ReadInput;
}

namespace {

struct Script {
    Operation failing = Operation::CreateTemporary;
    int error = 0;
    int failOnAsk = 1;
    int failTimes = 1;
    int asked = 0;
    std::vector<Operation> questions;
    std::size_t failedAt = ScriptedFault::npos;
};
Script script;
// Kept outside Script because the ScriptedFault constructor replaces the whole script and would
// clear it.
bool withoutUnnamedFiles = false;
// The card file is written on threads of its own while the word list is read: questions
// come from several threads at once.
std::mutex scriptMutex;

int scriptedFault(Operation operation) {
    const std::lock_guard<std::mutex> lock(scriptMutex);
    // Comes before the recording, so this answer changes neither questions() nor asked(), even
    // when CreateUnnamed is the scripted operation.
    if (withoutUnnamedFiles && operation == Operation::CreateUnnamed) {
#ifdef _WIN32
        return 50;  // ERROR_NOT_SUPPORTED (never asked on Windows)
#else
        return EOPNOTSUPP;
#endif
    }
    script.questions.push_back(operation);
    if (operation != script.failing) {
        return 0;
    }
    ++script.asked;
    // With failOnAsk 2 and failTimes 2, ask 1 passes, asks 2 and 3 fail, and ask 4 passes again,
    // as 4 >= 2 + 2. With failTimes 0, every ask from 2 on fails.
    if (script.failOnAsk == 0 || script.asked < script.failOnAsk ||
        (script.failTimes != 0 && script.asked >= script.failOnAsk + script.failTimes)) {
        return 0;
    }
    if (script.failedAt == ScriptedFault::npos) {
        // The question was pushed just above, so its index is the size less one; later failures
        // leave the first index in place.
        script.failedAt = script.questions.size() - 1;
    }
    return script.error;
}

}  // namespace

ScriptedFault::ScriptedFault(Operation failing, int error, int failOnAsk, int failTimes) {
    script = Script();
    script.failing = failing;
    script.error = error;
    script.failOnAsk = failOnAsk;
    script.failTimes = failTimes;
    vyx::platform::setFaultHook(scriptedFault);
}

ScriptedFault::~ScriptedFault() {
    vyx::platform::setFaultHook(nullptr);
}

const std::vector<Operation>& ScriptedFault::questions() const {
    // A reference to the live record, read without the lock: look at it once the threads that ask
    // have finished.
    return script.questions;
}

int ScriptedFault::asked() const {
    return script.asked;
}

std::size_t ScriptedFault::failedAt() const {
    return script.failedAt;
}

WithoutUnnamedFiles::WithoutUnnamedFiles() {
    withoutUnnamedFiles = true;
}

WithoutUnnamedFiles::~WithoutUnnamedFiles() {
    withoutUnnamedFiles = false;
}

namespace errors {

std::string nameOf(int error) {
#ifdef _WIN32
    switch (error) {
        case kAccessDenied:
            return "ERROR_ACCESS_DENIED";
        case kNoSpace:
            return "ERROR_DISK_FULL";
        case kInputOutput:
            return "ERROR_IO_DEVICE";
        case kBusy:
            return "ERROR_SHARING_VIOLATION";
        case kNotPermitted:
            return "ERROR_PRIVILEGE_NOT_HELD";
        case kCrossDevice:
            return "ERROR_NOT_SAME_DEVICE";
        case kExists:
            return "ERROR_FILE_EXISTS";
        case kNotFound:
            return "ERROR_FILE_NOT_FOUND";
    }
    return "ERROR_" + std::to_string(error);
#else
    const char* name = ::strerrorname_np(error);
    // The C library gives null for a number it does not know, which then becomes "E" and the
    // number.
    return name != nullptr ? name : "E" + std::to_string(error);
#endif
}

}  // namespace errors

}  // namespace vyxtest
