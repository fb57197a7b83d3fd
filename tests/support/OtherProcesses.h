#pragma once
#include <cerrno>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// The id of a process that has ended: a child that exits at once, waited for, so that no
// process has that id until the system's ids come round again.
inline int IdOfAnEndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    EXPECT_NE(child, -1) << "fork failed";
    int status = 0;
    while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
    return child;
}

// A child process that does nothing but wait until the object goes.
class WaitingProcess {
public:
    WaitingProcess()
    {
        int fds[2] = {-1, -1};
        EXPECT_EQ(::pipe(fds), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[1]);
            char c = 0;
            while (::read(fds[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        EXPECT_NE(pid_, -1) << "fork failed";
        ::close(fds[0]);
        release_ = fds[1];
    }
    ~WaitingProcess()
    {
        ::close(release_);
        int status = 0;
        while (pid_ > 0 && ::waitpid(pid_, &status, 0) == -1 && errno == EINTR) {
        }
    }
    WaitingProcess(const WaitingProcess&) = delete;
    WaitingProcess& operator=(const WaitingProcess&) = delete;

    int Id() const { return pid_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
};
