#pragma once
// GCC 12 reports an impossible overlap (-Wrestrict, "accessing 9223372036854775810 or more
// bytes") inside libstdc++'s string code when `"text" + std::string` or a string insert is
// inlined into an optimised build; it is GCC's own false positive (fixed in GCC 13), not a
// fault of the code. These marks silence it around the function where it stands, and only
// there, so the build stays warning-free without hiding a real -Wrestrict elsewhere.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define ZR_GCC12_RESTRICT_QUIET_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define ZR_GCC12_RESTRICT_QUIET_END _Pragma("GCC diagnostic pop")
#else
#define ZR_GCC12_RESTRICT_QUIET_BEGIN
#define ZR_GCC12_RESTRICT_QUIET_END
#endif
