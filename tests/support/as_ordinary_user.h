// Runs a piece of a test as an ordinary user, for whom file permissions hold.
// Root passes every permission bit, so a read-only file is no test of the
// read-only path there: as root, the piece runs in a child process that has
// given up root first. The piece reports what it saw as a string.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace bke {

#ifdef _WIN32
// Under Wine the program is the Unix user that started it (root in CI,
// who passes every permission), and a test cannot change its user there.
inline constexpr const char* kCannotDropRoot = "on Windows no test becomes an ordinary user";
#else
inline constexpr const char* kCannotDropRoot =
    "running as root, and the user nobody (65534) cannot be taken on";
#endif

// What `body` returned, a PlatformError as "error: <message>", or nothing
// when the test cannot become an ordinary user (the reason goes to `why`).
std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& body,
                                          std::string& why);

}  // namespace bke
