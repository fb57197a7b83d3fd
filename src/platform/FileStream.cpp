#include "platform/FileStream.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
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

void SaveFileSafely(const fs::path& path, std::span<const std::uint8_t> data)
{
    std::error_code ec;
    const auto old = fs::status(path, ec);
    const bool replacing = fs::exists(old);
    if (replacing && (!fs::is_regular_file(old) || ::access(path.c_str(), W_OK) != 0))
        Fail(CannotCreateFileText, path);

    // The temporary name starts with a dot and does not end in the file's extension, so a
    // folder listing never takes a left-over one for a real file.
    static std::atomic<unsigned> serial{0};
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / ("." + path.filename().string() + ".tmp" + std::to_string(::getpid()) +
                         "-" + std::to_string(serial++));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        Fail(CannotCreateFileText, path);

    bool ok = WriteAll(fd, data.data(), data.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && replacing)
        fs::permissions(temp, old.permissions(), ec);  // keep the old file's access rights
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        Fail(CannotCreateFileText, path);
    }
}

}  // namespace platform
