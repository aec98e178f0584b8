#include "platform/command_line.h"

#include "platform/machine.h"

namespace bke {

void SetCommandLine(int argc, const char* const* argv) {
  machine.commandLine.clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) machine.commandLine += ' ';
    machine.commandLine += argv[i];
  }
}

std::string CommandTail() {
  const std::string& line = machine.commandLine;
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  std::string tail;
  for (; i < line.size() && line[i] != '\r' && line[i] != '\0'; ++i) {
    const char c = line[i];
    tail += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return tail;
}

std::string NumberText(long value) {
  // The digits with their own minus sign: negating the value first would
  // overflow for the most negative one.
  const std::string digits = std::to_string(value);
  return value < 0 ? digits : " " + digits;
}

}  // namespace bke
