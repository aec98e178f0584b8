// Skips the rest of a test in the Windows build, saying why: for a test of
// what Windows does not have (symlinks for ordinary users, FIFOs, POSIX
// permission bits, XDG folders).
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define BKE_SKIP_ON_WINDOWS(why) GTEST_SKIP() << "not on Windows: " << (why)
#else
#define BKE_SKIP_ON_WINDOWS(why) static_cast<void>(0)
#endif
