#pragma once
// A failed invariant of a fuzz target: says which, then aborts, so that
// libFuzzer keeps the input that caused it.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                          \
    do {                                                                                               \
        if (!(condition)) {                                                                            \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);      \
            std::abort();                                                                              \
        }                                                                                              \
    } while (false)
