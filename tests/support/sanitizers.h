// SPDX-License-Identifier: MIT
#pragma once

// Whether the tests were built with the address sanitizer (scripts/sanitize.sh). A sanitized
// program reserves terabytes of address space, keeps freed memory in quarantine and starts a
// thread for its leak check at the end: limits on memory or threads, and measurements of its
// memory, do not apply to it.

namespace vyxtest {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace vyxtest
