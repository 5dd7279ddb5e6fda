#pragma once
// Whole-world invariant checks, heavier than an assert, compiled in only with the TT_VALIDATE
// build option. A broken one stops the program whatever the build type, naming the rule.
#include <cstdio>
#include <cstdlib>

#define TT_VALIDATE_THAT(condition)                                                                  \
    do {                                                                                             \
        if (!(condition)) {                                                                          \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                            \
        }                                                                                            \
    } while (false)
