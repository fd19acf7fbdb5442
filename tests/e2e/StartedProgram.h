#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program a test starts, in a process group of its own, ended with everything it started
// however the test ends: a program left behind would hold the test's output open. Its standard
// input and output are not the test's; its standard error goes to a file.
class StartedProgram {
  public:
    StartedProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& errorsFile, const std::string& workingFolder = {});
    ~StartedProgram() { Kill(); }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    pid_t Pid() const { return pid_; }
    // The exit status once it has ended (128 + the signal if a signal ended it), else none.
    std::optional<int> Ended();
    // The exit status, or -1 if it has not ended within the timeout.
    int WaitForExit(std::chrono::milliseconds timeout);
    void Kill();

  private:
    pid_t pid_ = -1;
    pid_t group_ = -1;
    std::optional<int> status_;
};
