// Runs a shell command line as a user would and keeps its exit code and output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace velmora::test_support {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // what the command wrote to its standard output
};

inline ProgramRun RunCommand(const std::string& command) {
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace velmora::test_support
