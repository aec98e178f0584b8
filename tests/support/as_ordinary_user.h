// Runs a piece of a test as an ordinary user, for whom file permissions hold.
// Root passes every permission bit, so a read-only file is no test of the
// read-only path there: as root, the piece runs in a child process that has
// given up root first. The piece reports what it saw as a string.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace bke {

inline constexpr const char* kCannotDropRoot =
    "running as root, and the user nobody (65534) cannot be taken on";

// What `body` returned, a PlatformError as "error: <message>", or nothing
// when the test cannot become an ordinary user (the reason goes to `why`).
std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& body,
                                          std::string& why);

}  // namespace bke
