/*
 * Opens puzzle files only when they are regular files, and reads them whole up to a byte limit.
 * OpenRegularFile opens a non-blocking descriptor, checks its type with fstat, then clears the
 * non-blocking flag and wraps the descriptor in a FILE that FileHandle owns. It reports its reason
 * through why. ReadWholeFile turns each reason into a Russian message, then reads the file in
 * chunks.
 */
#include "input/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plometa {

FileHandle OpenRegularFile(const std::string& path, OpenFailure* why) {
    OpenFailure failure = OpenFailure::None;
    FileHandle file;
    const int fd = path.empty() || path.find('\0') != std::string::npos
                       ? -1
                       : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        failure = errno == ENOENT || errno == ENOTDIR || path.empty() ? OpenFailure::Missing
                  : errno == EACCES || errno == EPERM                 ? OpenFailure::NoAccess
                                                                      : OpenFailure::Other;
    } else {
        struct stat info {};
        // The flags are read first so they can be written back without O_NONBLOCK.
        const int flags = ::fcntl(fd, F_GETFL);
        if (::fstat(fd, &info) != 0 || flags < 0) {
            failure = OpenFailure::Other;
        } else if (!S_ISREG(info.st_mode)) {
            failure = OpenFailure::NotRegular;
        } else if (::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            failure = OpenFailure::Other;
        } else {
            file.reset(::fdopen(fd, "rb"));
            if (!file) failure = OpenFailure::Other;
        }
        // fdopen owns the descriptor only when it succeeds, so every failing branch closes it
        // here.
        if (!file) ::close(fd);
    }
    if (why != nullptr) *why = failure;
    return file;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit, std::string& text) {
    text.clear();
    OpenFailure why = OpenFailure::None;
    FileHandle file = OpenRegularFile(path, &why);
    // On None the file is open, and every other case returns before using it.
    switch (why) {
        case OpenFailure::None:
            break;
        case OpenFailure::Missing:
            return "Файл не найден. Проверьте существование файла по заданному пути!";
        case OpenFailure::NoAccess:
            return "Нет прав на чтение файла.";
        case OpenFailure::NotRegular:
            return "Это не файл кроссворда: открываются только обычные файлы (не папки, не каналы и не "
                   "устройства).";
        case OpenFailure::Other:
            return "Ошибка при открытии файла. Проверьте целостность и существование файла по заданному "
                   "пути!";
    }
    char chunk[65536];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        // A zero count means either end of file or an error, and ferror below tells the two apart.
        if (n == 0) break;
        // The check comes before the append, so text never grows past limit. limit >> 20 prints
        // whole megabytes: kMaxPuzzleFileBytes, 4 << 20, is shown as 4.
        if (text.size() + n > limit)
            return "Файл слишком большой для файла кроссворда (больше " + std::to_string(limit >> 20) +
                   " МБ).";
        text.append(chunk, n);
    }
    // On this failure text keeps whatever was read before the error.
    if (std::ferror(file.get())) return "Ошибка при чтении файла. Проверьте целостность файла!";
    return std::nullopt;
}

}  // namespace plometa
