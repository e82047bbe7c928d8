#pragma once
// What a fuzz target asserts: a check that fails prints what held instead and
// aborts, which libFuzzer reports as a crash with the input that caused it.

#include <QString>

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond, ...)                                                                                          \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                              \
            std::fprintf(stderr, "  %s\n", qPrintable(QString(__VA_ARGS__)));                                          \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
