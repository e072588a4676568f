#pragma once

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bw::test {

/// A program (the game binary, as a rule) running beside the test, with its standard output thrown
/// away and its standard error in `errors` (thrown away too when empty). Killed and reaped if it
/// still runs when this goes.
class GameProcess {
public:
    explicit GameProcess(const std::vector<std::string>& args, const std::filesystem::path& errors = {}) {
        pid_ = fork();
        if (pid_ != 0) return;
        const int quiet = open("/dev/null", O_WRONLY);
        const int err = errors.empty() ? quiet : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(quiet, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ~GameProcess() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    /// False once the program has ended (it is reaped then).
    bool running() {
        if (!ended_ && pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
        return pid_ > 0 && !ended_;
    }
    /// Sends `signal` while the program runs (SIGSTOP and SIGCONT hold it and let it go on).
    void signal(int signal) const {
        if (!ended_) ::kill(pid_, signal);
    }
    /// Waits for the end; the status as waitpid gives it.
    int wait() {
        if (!ended_ && pid_ > 0 && waitpid(pid_, &status_, 0) == pid_) ended_ = true;
        return status_;
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

/// The whole lines a running program has added to its trace file since the last look; a line it
/// is still writing waits for the next look.
class TraceTail {
public:
    explicit TraceTail(std::filesystem::path trace) : trace_(std::move(trace)) {}

    std::vector<nlohmann::json> new_lines() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(trace_);
        in.seekg(static_cast<std::streamoff>(read_));
        std::string line;
        while (std::getline(in, line) && !in.eof()) {
            read_ += line.size() + 1;
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

private:
    std::filesystem::path trace_;
    std::size_t read_ = 0;
};

}  // namespace bw::test
