#pragma once

// The seed of a test that draws random cases: VESTROPA_TEST_SEED when it is
// set, else a fresh one. It is printed, so a failure can be replayed.

#include <cstdio>
#include <cstdlib>
#include <random>

inline unsigned TestSeed(const char* test) {
    const char* given = std::getenv("VESTROPA_TEST_SEED");
    const unsigned seed =
        given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("%s: seed %u (VESTROPA_TEST_SEED=%u repeats it)\n", test, seed, seed);
    return seed;
}
