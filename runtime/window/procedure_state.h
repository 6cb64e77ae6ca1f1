// Request and response codes handed between procedures; one pair per program thread.
#pragma once

#include <cstdint>

namespace rt {

inline thread_local int32_t ProcedureRequest = 0;
inline thread_local int32_t ProcedureResponse = 0;

constexpr int32_t RequestNone = 0;
constexpr int32_t RequestInsert = 1;
constexpr int32_t RequestChange = 2;
constexpr int32_t RequestDelete = 3;
constexpr int32_t RequestSelect = 4;
constexpr int32_t RequestSearch = 8;

constexpr int32_t ResponseCompleted = 1;
constexpr int32_t ResponseCancelled = 2;

}  // namespace rt
