#pragma once

// Whether this build runs under the sanitizers, which slow the long reference
// tests so much that they take a fraction of their count there, and which
// guard the stack and the address space in their own way. The sanitize
// preset says so with one definition, TAVRO_SANITIZED. The compiler's own
// sign of AddressSanitizer, which that preset always runs, checks the switch:
// when the two disagree the tests do not compile, so a misspelt or lost switch
// cannot give the sanitized run the full count, nor the plain run a fraction.
namespace SanitizedBuild {

#if defined(TAVRO_SANITIZED)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool addressSanitizer = true;
#else
inline constexpr bool addressSanitizer = false;
#endif
#else
inline constexpr bool addressSanitizer = false;
#endif

static_assert(sanitized == addressSanitizer,
              "TAVRO_SANITIZED must be defined exactly when the build runs under AddressSanitizer");

}  // namespace SanitizedBuild
