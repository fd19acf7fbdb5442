/*
 * Forks the program into a process group of its own and reaps it exactly once. Ended polls without
 * blocking and keeps the decoded result in status_; WaitForExit repeats that poll until a
 * deadline, and Kill signals the whole group, then blocks until the child is reaped. Both reaping
 * paths look at status_ first, since a reaped pid no longer belongs to this child.
 */
#include "StartedProgram.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

StartedProgram::StartedProgram(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::string& errorsFile, const std::string& workingFolder) {
    std::vector<const char*> argv{program.c_str()};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    // What this program has written but not yet flushed would otherwise be written twice, once
    // by each process.
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout) ||
            !std::freopen(errorsFile.c_str(), "w", stderr))
            ::_exit(126);
        // The folder changes after the error file is opened and before execv, so a relative
        // errorsFile resolves against the test's folder but a relative program path against
        // workingFolder.
        if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) ::_exit(126);
        ::execv(program.c_str(), const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    if (pid_ > 0) {
        ::setpgid(pid_, pid_);  // also here, before anyone signals the group
        group_ = pid_;
    }
}

std::optional<int> StartedProgram::Ended() {
    if (status_ || pid_ <= 0) return status_;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
    // An exit with 3 is stored as 3, an end by SIGKILL (9) as 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::kill(-group_, SIGKILL);  // what it started and left
    return status_;
}

int StartedProgram::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Polling comes before the deadline test, so even a zero timeout notices a program that
        // has already ended.
        if (auto status = Ended()) return *status;
        if (pid_ <= 0 || std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void StartedProgram::Kill() {
    if (group_ > 0) ::kill(-group_, SIGKILL);
    if (pid_ > 0 && !status_) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = 128 + SIGKILL;
    }
}
