// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace bench {

std::int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::optional<ChildRun> RunSelfAsChild(const std::vector<std::string>& args) {
    // out[0] is the end the parent reads, out[1] the end that becomes the child's standard output.
    int out[2];
    if (pipe(out) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    std::string self = "/proc/self/exe";
    std::string child = "--child";
    // posix_spawn takes pointers to writable characters, so the arguments are copied. argv points
    // into these strings, which must be neither resized nor destroyed before the spawn.
    std::vector<std::string> words = args;
    std::vector<char*> argv = {self.data(), child.data()};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    ChildRun run;
    run.spawnedNs = SteadyNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end. While it stayed open, read() would never report
    // the end of the output and the loop below would hang.
    close(out[1]);
    char buffer[256];
    ssize_t got = 0;
    // The pipe is drained before the wait: a child with more output than the pipe holds would
    // block in its write and never exit. A read error ends the loop just as the end of the output
    // does.
    while (spawned == 0 && (got = read(out[0], buffer, sizeof buffer)) > 0) {
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    if (spawned != 0) {
        return std::nullopt;
    }
    int status = 0;
    if (wait4(pid, &status, 0, &run.usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return run;
}

} // namespace bench
