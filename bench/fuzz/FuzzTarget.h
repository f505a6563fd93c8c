#pragma once

// What every fuzz target shares. Each target defines LLVMFuzzerTestOneInput: libFuzzer drives
// it in the clang build (bench/fuzz/run.sh), and replay_main.cpp feeds it the stored corpus in
// `make test`, so a crash found once stays a test.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as the console meets such text: UTF-8, invalid sequences replaced.
inline QString fuzzText(const uint8_t *data, size_t size) { return QString::fromUtf8(fuzzBytes(data, size)); }

// A property every input must keep. A broken one aborts, so libFuzzer keeps the input and the
// replay test fails on it.
#define FUZZ_CHECK(condition)                                                                                  \
    do {                                                                                                       \
        if (!(condition)) {                                                                                    \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);         \
            std::abort();                                                                                      \
        }                                                                                                      \
    } while (0)
