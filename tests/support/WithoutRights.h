#pragma once
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

// Runs a test body that needs missing file rights to mean something. An ordinary user runs it
// in place. The superuser reads and writes through any rights, so it hands the folder over to
// the unprivileged user "nobody" and runs the body in a forked child that has given up its
// rights for good; the child's failures are printed as they happen and fail the test here.
// The superuser keeps the paths named in `othersFiles`: they stand for another user's files.
inline void WithoutRights(const std::filesystem::path& folder, const std::function<void()>& body,
                          const std::vector<std::filesystem::path>& othersFiles = {})
{
    if (::geteuid() != 0) {
        body();
        return;
    }
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd* nobody = ::getpwnam("nobody")) {
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1) << "fork failed";
    if (child == 0) {
        bool dropped = ::lchown(folder.c_str(), uid, gid) == 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
            const auto here = std::filesystem::absolute(entry.path()).lexically_normal();
            const bool others = std::any_of(othersFiles.begin(), othersFiles.end(), [&](const auto& p) {
                return std::filesystem::absolute(p).lexically_normal() == here;
            });
            if (!others)
                dropped = dropped && ::lchown(entry.path().c_str(), uid, gid) == 0;
        }
        dropped = dropped && ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0 &&
                  ::geteuid() == uid;
        if (!dropped) {
            ADD_FAILURE() << "could not give up the superuser's rights";
        } else {
            body();
        }
        std::fflush(nullptr);
        // No destructors, no exit handlers: the parent owns everything this process inherited.
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run without rights failed (its messages are above)";
}
