/*
 * Runs a function directly when the process is not root, and otherwise in a forked child that
 * sends the returned string back through a pipe. Only that string reaches the caller from the
 * child; exit code 3 says that root could not be given up.
 */
#include "support/as_ordinary_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/errors.h"

namespace bke {

std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& body,
                                          std::string& why) {
  auto run = [&]() -> std::string {
    try {
      return body();
    } catch (const PlatformError& e) {
      return "error: " + e.message;
    }
  };
  if (::geteuid() != 0) return run();

  int fds[2];
  if (::pipe(fds) != 0) {
    why = "no pipe";
    return std::nullopt;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    why = "no fork";
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(fds[0]);
    constexpr uid_t kNobody = 65534;
    // The user goes last: once setuid has given up root, the groups can no longer be changed.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
        ::geteuid() == 0) {
      ::_exit(3);
    }
    const std::string result = run();
    ssize_t off = 0;
    while (off < static_cast<ssize_t>(result.size())) {
      const ssize_t n = ::write(fds[1], result.data() + off, result.size() - off);
      if (n <= 0) break;
      off += n;
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char buf[256];
  // Reading to the end comes before waitpid, because a child with more output than the pipe holds
  // would block in write and not exit.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
    why = kCannotDropRoot;
    return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "the unprivileged child process failed";
    return std::nullopt;
  }
  return result;
}

}  // namespace bke
