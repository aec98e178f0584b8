/*
 * Checks the two ways out of the program: EndProgram, which throws ProgramEnd with code 0, and
 * ReportError, which writes to standard error.
 */
#include "platform/program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/errors.h"

namespace bke {
namespace {

TEST(EndProgramTest, UnwindsWithExitCodeZero) {
  try {
    EndProgram();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 0);
    return;
  }
  FAIL() << "EndProgram returned";
}

TEST(ReportErrorTest, WritesMessagePlaceAndPromptToStandardErrorWithoutWaitingOffATerminal) {
  // Standard input from /dev/null: not a terminal, so no key is awaited.
  const int saved = ::dup(STDIN_FILENO);
  // Descriptor 0 is shared by the whole process, so it is duplicated first and put back before the
  // comparison, whose failure then cannot leave it redirected.
  const int null = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(null, 0);
  ::dup2(null, STDIN_FILENO);
  ::testing::internal::CaptureStderr();
  ReportError(PlatformError{"Path not found", "OpenDataFile (x/system.zfx)"});
  const std::string err = ::testing::internal::GetCapturedStderr();
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  ::close(null);
  EXPECT_EQ(err,
            "Path not found in OpenDataFile (x/system.zfx)\nHit any key to return to system\n");
}

}  // namespace
}  // namespace bke
