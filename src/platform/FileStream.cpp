#include "platform/FileStream.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/GameError.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

[[noreturn]] void Fail(std::string_view text, const fs::path& path)
{
    throw EGameError(FormatMessage(text, path.string()));
}

unsigned char LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Case folding of ASCII letters only: names are 8-bit text, and no locale decides the order.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    auto lower = [](char c) { return LowerAscii(static_cast<unsigned char>(c)); };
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
                   (mask[m] == '?' || LowerAscii(static_cast<unsigned char>(mask[m])) ==
                                          LowerAscii(static_cast<unsigned char>(name[n])))) {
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

std::string TemporaryNameFor(std::string_view fileName) { return TemporaryNameFor(fileName, ::getpid()); }

std::string TemporaryNameFor(std::string_view fileName, int processId)
{
    // FNV-1a over the file's name keeps the name short whatever the file's; the process id
    // keeps two programs saving one file apart. A save that was cut off leaves at most one file
    // behind for each file and process, which the next save of that process replaces.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : fileName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string name(TemporaryPrefix);
    for (int shift = 60; shift >= 0; shift -= 4)
        name += Digits[(hash >> shift) & 0xF];
    name += '-';
    name += std::to_string(processId);
    name += TemporarySuffix;
    return name;
}

namespace {

bool HexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool AllDecimal(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id in a temporary name of the present naming, or 0 for any other name (the
// earlier namings among them). Only ids a process can have count: 0 and below would make a
// later kill() reach whole process groups.
int ProcessIdInTemporaryName(std::string_view name)
{
    if (!name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix))
        return 0;
    name.remove_prefix(TemporaryPrefix.size());
    name.remove_suffix(TemporarySuffix.size());
    if (name.size() < 18 || !std::all_of(name.begin(), name.begin() + 16, HexDigit) || name[16] != '-')
        return 0;
    const std::string_view id = name.substr(17);
    int value = 0;
    if (!AllDecimal(id) || id.front() == '0' || id.size() > 9)
        return 0;
    std::from_chars(id.data(), id.data() + id.size(), value);
    return value;
}

}  // namespace

bool IsTemporaryName(std::string_view name)
{
    if (ProcessIdInTemporaryName(name) > 0)
        return true;
    // The namings of earlier versions: ".quorvin-" + 16 hex digits + ".tmp", and before that
    // "." + file name + ".tmp" + process id + "-" + counter.
    if (name.size() == TemporaryPrefix.size() + 16 + TemporarySuffix.size() &&
        name.starts_with(TemporaryPrefix) && name.ends_with(TemporarySuffix) &&
        std::all_of(name.begin() + TemporaryPrefix.size(), name.end() - TemporarySuffix.size(), HexDigit))
        return true;
    if (name.size() < 2 || name.front() != '.')
        return false;
    const auto tmp = name.rfind(".tmp");
    if (tmp == std::string_view::npos || tmp == 0)
        return false;
    const std::string_view tail = name.substr(tmp + 4);
    const auto dash = tail.find('-');
    return dash != std::string_view::npos && AllDecimal(tail.substr(0, dash)) && AllDecimal(tail.substr(dash + 1));
}

bool IsTemporaryNameOfARunningSave(std::string_view name)
{
    // A process of this id that runs, under any user (EPERM), may be writing the file. Our own
    // id can only be left by an earlier process that had it: this process saves on one thread,
    // and never while it sweeps. Leftovers of the earlier namings were made by processes that
    // saved under a fixed name, as they went; they are swept as they always were.
    const int id = ProcessIdInTemporaryName(name);
    return id > 0 && id != ::getpid() && !(::kill(id, 0) != 0 && errno == ESRCH);
}

void RemoveLeftoverTemporaryFiles(const fs::path& folder)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return;
    std::vector<fs::path> leftovers;
    for (const fs::directory_entry& entry : it) {
        // Only plain files of our own naming: a link or a folder of that name is someone else's.
        const std::string name = entry.path().filename().string();
        if (IsTemporaryName(name) && entry.is_regular_file(ec) && !entry.is_symlink(ec) &&
            !IsTemporaryNameOfARunningSave(name))
            leftovers.push_back(entry.path());
    }
    for (const fs::path& p : leftovers)
        fs::remove(p, ec);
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

}  // namespace

void SaveFileSafely(const fs::path& path, std::span<const std::uint8_t> data)
{
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && (!S_ISREG(old.st_mode) || ::access(path.c_str(), W_OK) != 0))
        Fail(CannotCreateFileText, path);
    const bool mayWriteInPlace = replacing && data.size() <= LargestInPlaceWrite;

    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const fs::path temp = folder / TemporaryNameFor(path.filename().string());
    // A leftover of this process's own cut-off save (an earlier process of the same id),
    // whatever it is now, makes way.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (mayWriteInPlace && NoRoomForATemporaryFile(errno))
            return WriteInPlace(path, data);
        Fail(CannotCreateFileText, path);
    }

    if (replacing)
        TakeOwnerAndMode(fd, old);
    bool ok = WriteAll(fd, data.data(), data.size());
    int error = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        if (mayWriteInPlace && (error == ENOSPC || error == EDQUOT))
            return WriteInPlace(path, data);
        Fail(CannotCreateFileText, path);
    }
}

}  // namespace platform
