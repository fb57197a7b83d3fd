#include "platform/FileStream.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/AsciiCase.h"
#include "platform/GameError.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

[[noreturn]] void Fail(std::string_view text, const fs::path& path)
{
    throw EGameError(FormatMessage(text, path.string()));
}

// Case folding of ASCII letters only: names are 8-bit text, and no locale decides the order.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    // Compared as unsigned bytes, so that names with bytes above 127 sort after the ASCII ones.
    auto lower = [](char c) { return static_cast<unsigned char>(LowerAscii(c)); };
    auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                  [&](char x, char y) { return lower(x) == lower(y); });
    if (ia == a.end() || ib == b.end())
        return a.size() < b.size() || (a.size() == b.size() && a < b);
    return lower(*ia) < lower(*ib);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t count)
{
    while (count > 0) {
        ssize_t n = ::write(fd, data, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FileStream::FileStream(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}

FileStream::FileStream(FileStream&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_))
{
}

FileStream& FileStream::operator=(FileStream&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

FileStream::~FileStream() { Close(); }

void FileStream::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

FileStream FileStream::OpenRead(const fs::path& path)
{
    // Non-blocking so that a pipe under a file's name cannot hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        Fail(CannotOpenFileText, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(CannotOpenFileText, path);
    }
    return FileStream(fd, path);
}

std::optional<FileStream> FileStream::OpenReadIfExists(const fs::path& path)
{
    // Nothing is made a controlling terminal by the open, of a device that may stand there.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Any refusal but "not there" is an error for a file that is there, and only for one.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR || !FileExists(path))
            return std::nullopt;
        Fail(CannotOpenFileText, path);
    }
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (statted)
            return std::nullopt;
        Fail(CannotOpenFileText, path);
    }
    return FileStream(fd, path);
}

FileStream FileStream::Create(const fs::path& path)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        Fail(CannotCreateFileText, path);
    return FileStream(fd, path);
}

std::size_t FileStream::Read(void* buffer, std::size_t count)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (fd_ >= 0 && done < count) {
        ssize_t n = ::read(fd_, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(CannotReadFileText, path_);
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t FileStream::Write(const void* buffer, std::size_t count)
{
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (fd_ >= 0 && done < count) {
        ssize_t n = ::write(fd_, in + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool FileExists(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool MatchesMask(std::string_view name, std::string_view mask)
{
    // Iterative wildcard match with one back-track point for the last '*'.
    std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || LowerAscii(mask[m]) == LowerAscii(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

std::vector<std::string> ListFiles(const fs::path& folder, std::string_view mask)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        Fail(CannotOpenFolderText, folder);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) {
        std::string name = entry.path().filename().string();
        // Files whose names start with a dot are listed too: the game itself writes one for a
        // player whose name is empty, and that profile must come back at the next start.
        if (name.empty() || !entry.is_regular_file(ec))
            continue;
        if (MatchesMask(name, mask))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

namespace {

std::atomic<int> saveProcessIdForTests{0};

int SaveProcessId()
{
    const int id = saveProcessIdForTests.load();
    return id != 0 ? id : ::getpid();
}

// From the kernel's generator, not the game's seeded one, whose sequence a save must not move.
std::uint32_t RandomPart()
{
    std::uint32_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value))
        return value;
    // Without it (an old kernel, a sandbox) the clock and a count still differ from call to call;
    // two savers that pick one name anyway are kept apart by O_EXCL.
    static std::atomic<std::uint32_t> count{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32) ^ (++count * 2654435761u);
}

constexpr char HexDigits[] = "0123456789abcdef";

void AppendHex(std::string& out, std::uint64_t value, int digits)
{
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += HexDigits[(value >> shift) & 0xF];
}

}  // namespace

void SetSaveProcessIdForTests(int processId) { saveProcessIdForTests.store(processId); }

std::string TemporaryNameFor(std::string_view fileName) { return TemporaryNameFor(fileName, SaveProcessId(), RandomPart()); }

std::string FileNameHash(std::string_view fileName)
{
    // FNV-1a over the file's name.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : fileName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    std::string hex;
    AppendHex(hex, hash, 16);
    return hex;
}

std::string TemporaryNameFor(std::string_view fileName, int processId, std::uint32_t randomPart)
{
    // The hash keeps the name short whatever the file's, and tells which file a leftover was for.
    std::string name(TemporaryPrefix);
    name += FileNameHash(fileName);
    name += '-';
    name += std::to_string(processId);
    name += '-';
    AppendHex(name, randomPart, 8);
    name += TemporarySuffix;
    return name;
}

namespace {

bool HexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool AllDecimal(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool AllHex(std::string_view s) { return std::all_of(s.begin(), s.end(), HexDigit); }

// A process id as the names write it: decimal, no leading zero, above 0.
bool ProcessIdText(std::string_view s) { return AllDecimal(s) && s.front() != '0' && s.size() <= 9; }

std::atomic<int> leftoverAge{LeftoverAgeSeconds};

// Unchanged for at least the age, to the nanosecond: a file of this moment is not old enough
// unless the age is 0.
bool OldEnough(const timespec& changed, const timespec& now)
{
    const long long nanoseconds = (static_cast<long long>(now.tv_sec) - changed.tv_sec) * 1000000000LL +
                                  (now.tv_nsec - changed.tv_nsec);
    return nanoseconds >= leftoverAge.load() * 1000000000LL;
}

// An open descriptor of the file, locked, when it is a leftover; -1 for anything else. The
// caller closes it, which drops the lock.
int LockLeftover(const fs::path& path)
{
    if (!IsTemporaryName(path.filename().string()))
        return -1;
    // Only plain files of our own naming: a link or a folder of that name is someone else's, and
    // a device is not opened at all.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0)
        return -1;
    // A save holds the lock from just after making its file until it has renamed it, which the
    // lock shows across pid namespaces, where no process id can. The minute covers the moment
    // between the making and the locking.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat locked {};
    const bool leftover = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 &&
                          S_ISREG(locked.st_mode) && OldEnough(locked.st_mtim, now);
    if (!leftover) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True while the path still names the file open as fd.
bool StillNamed(int fd, const fs::path& path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named);
}

}  // namespace

bool IsTemporaryName(std::string_view name)
{
    // Between prefix and suffix: 16 hex digits, "-", a process id, "-" and 8 hex digits.
    if (!name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix))
        return false;
    name.remove_prefix(TemporaryPrefix.size());
    name.remove_suffix(TemporarySuffix.size());
    if (name.size() < 16 + 1 || !AllHex(name.substr(0, 16)) || name[16] != '-')
        return false;
    name.remove_prefix(16 + 1);
    const auto dash = name.find('-');
    return dash != std::string_view::npos && ProcessIdText(name.substr(0, dash)) && name.size() - dash - 1 == 8 &&
           AllHex(name.substr(dash + 1));
}

void SetLeftoverAgeForTests(int seconds) { leftoverAge.store(seconds); }

bool IsLeftoverTemporaryFile(const fs::path& path)
{
    const int fd = LockLeftover(path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void RemoveLeftoverTemporaryFiles(const fs::path& folder)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return;
    std::vector<fs::path> candidates;
    for (const fs::directory_entry& entry : it)
        if (IsTemporaryName(entry.path().filename().string()))
            candidates.push_back(entry.path());
    for (const fs::path& p : candidates) {
        const int fd = LockLeftover(p);
        if (fd < 0)
            continue;
        // Removed under the lock, and only if the name is still that file's: another sweep may
        // have removed it, and a new save made one of the name, since this one opened it.
        if (StillNamed(fd, p))
            ::unlink(p.c_str());
        ::close(fd);
    }
}

bool IsUsableFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.size() <= NAME_MAX &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

namespace {

// Errors of making or filling the temporary file that say "no room for a second file here",
// where the file itself may still take the bytes.
bool NoRoomForATemporaryFile(int error)
{
    return error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT;
}

// The in-place write is done as one write() from the file's start. A write of at most one page
// goes in whole or not at all when the process is killed, so a file of that size (a profile)
// cannot tear; a longer one (a level) could keep the head of one save and the tail of another.
constexpr std::size_t LargestInPlaceWrite = 4096;

// Overwrites the existing file from its start and cuts it to the new length. Overwriting the
// file's own blocks needs no free space, so a full disk can still take it. Only a regular file
// that the path itself names, and nothing else does, is written: through a link, symbolic or
// hard, the write would land in a file outside the folder, which a renamed new file leaves
// alone. A failure raises "Cannot create file %s".
void WriteInPlace(const fs::path& path, std::span<const std::uint8_t> data)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0)
        Fail(CannotCreateFileText, path);
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
    ok = ok && WriteAll(fd, data.data(), data.size());
    ok = ok && ::ftruncate(fd, static_cast<off_t>(data.size())) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        Fail(CannotCreateFileText, path);
}

// Gives the new file the old one's owner, group and mode. The owner comes first, since a change
// of owner clears the set-id bits of the mode.
void TakeOwnerAndMode(int fd, const struct stat& old)
{
    // Only the superuser may give a file away. Refused (EPERM), or for an id this system cannot
    // name (EINVAL), the new file stays the process's, as any file it makes, and the save goes on.
    const bool given = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    static_cast<void>(given);
    ::fchmod(fd, old.st_mode & 07777);
}

// Takes the lock that keeps sweeps away from the new temporary file for as long as the save
// needs it. False when a sweep removed the file in the moment before the lock (it took the file
// for an old one, by a clock that is off), so the save makes another. Where the file system
// has no locks the save goes on without: a file just made is far younger than the minute a
// sweep leaves to an unlocked one.
bool HoldForTheSave(int fd, const fs::path& temp)
{
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    return locked != 0 || StillNamed(fd, temp);
}

constexpr int TemporaryNameTries = 100;

}  // namespace

void SaveFileSafely(const fs::path& path, std::span<const std::uint8_t> data)
{
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && (!S_ISREG(old.st_mode) || ::access(path.c_str(), W_OK) != 0))
        Fail(CannotCreateFileText, path);
    const bool mayWriteInPlace = replacing && data.size() <= LargestInPlaceWrite;

    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // Always a file of our own making: whatever stands under a name already (another saver's
    // file, a link) is left alone, and another name is drawn.
    fs::path temp;
    int fd = -1;
    for (int tries = 1; fd < 0; ++tries) {
        temp = folder / TemporaryNameFor(path.filename().string());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int error = errno;
            if (error == EEXIST && tries < TemporaryNameTries)
                continue;
            if (mayWriteInPlace && NoRoomForATemporaryFile(error))
                return WriteInPlace(path, data);
            Fail(CannotCreateFileText, path);
        }
        if (!HoldForTheSave(fd, temp)) {
            ::close(fd);
            fd = -1;
            if (tries >= TemporaryNameTries)
                Fail(CannotCreateFileText, path);
        }
    }

    if (replacing)
        TakeOwnerAndMode(fd, old);
    bool ok = WriteAll(fd, data.data(), data.size());
    int error = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    // Renamed and, on a failure, removed while the lock is still held: the close drops it.
    std::error_code ec;
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok)
        ::unlink(temp.c_str());
    ::close(fd);
    if (!ok) {
        if (mayWriteInPlace && (error == ENOSPC || error == EDQUOT))
            return WriteInPlace(path, data);
        Fail(CannotCreateFileText, path);
    }
}

}  // namespace platform
