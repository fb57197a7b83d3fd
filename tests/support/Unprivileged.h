#pragma once
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a forked child without the superuser's rights, so that missing write rights
// mean what they mean to a player: as root the child first hands the folder to the user
// "nobody" and becomes that user. Returns the body's result, or -1 when the child died.
inline int RunUnprivileged(const std::filesystem::path& folder, const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 0;
        if (::geteuid() == 0) {
            constexpr uid_t Nobody = 65534;
            std::error_code ec;
            bool ok = ::chown(folder.c_str(), Nobody, Nobody) == 0;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
                ok = ::lchown(entry.path().c_str(), Nobody, Nobody) == 0 && ok;
            ok = ok && ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
            if (!ok)
                ::_exit(125);
        }
        try {
            code = body();
        } catch (...) {
            code = 126;
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
