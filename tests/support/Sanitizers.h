#pragma once

// LUMORA_TEST_ASAN: AddressSanitizer instruments this build. gcc says so by
// a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_TEST_ASAN 1
#endif
#endif
