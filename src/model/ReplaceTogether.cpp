#include "ReplaceTogether.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <memory>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Where a name's content lives: the file a link leads to, else the name.
QString contentPath(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.isSymLink())
        return fileName;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

#if defined(Q_OS_UNIX)

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// One file on its way: written, then given a temporary name, then renamed.
struct Staged {
    QString given;
    QByteArray target;
    QByteArray temporary;   // empty until it has a name
    int fd = -1;

    ~Staged()
    {
        if (fd >= 0)
            ::close(fd);
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
    }
};

QByteArray temporaryNameFor(const QByteArray& target)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = target + '.';
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// The permissions of the new file: the old one's, or the umask's.
mode_t modeFor(const QByteArray& target)
{
    struct stat info {};
    if (::stat(target.constData(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes the bytes, unnamed where the system can, else under a temporary
// name; false with errno set.
bool writeStaged(Staged& staged, const QByteArray& bytes)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(staged.target)).absolutePath());
#ifdef O_TMPFILE
    staged.fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
    if (staged.fd < 0) {
        for (int attempt = 0; attempt < 100 && staged.fd < 0; ++attempt) {
            const QByteArray name = temporaryNameFor(staged.target);
            staged.fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            if (staged.fd >= 0)
                staged.temporary = name;
            else if (errno != EEXIST)
                return false;
        }
        if (staged.fd < 0)
            return false;
    }
    return writeAll(staged.fd, bytes) && ::fchmod(staged.fd, modeFor(staged.target)) == 0 && ::fsync(staged.fd) == 0;
}

// Gives an unnamed file its temporary name beside the target.
bool nameStaged(Staged& staged)
{
    if (!staged.temporary.isEmpty())
        return true;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(staged.fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryNameFor(staged.target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            staged.temporary = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

#endif

}  // namespace

bool replaceFilesTogether(const std::vector<FileReplacement>& files, QString* failedFile, QString* reason)
{
    const auto fail = [&](const QString& file, const QString& why) {
        if (failedFile)
            *failedFile = file;
        if (reason)
            *reason = why;
        return false;
    };
#if defined(Q_OS_UNIX)
    std::vector<std::unique_ptr<Staged>> staged;
    for (const FileReplacement& file : files) {
        auto next = std::make_unique<Staged>();
        next->given = file.fileName;
        next->target = QFile::encodeName(contentPath(file.fileName));
        if (!writeStaged(*next, file.bytes))
            return fail(file.fileName, systemMessage(errno));
        staged.push_back(std::move(next));
    }
    // An unnamed file whose target does not exist yet is linked to it in
    // its turn below; the others get their temporary names now.
    const QByteArray self = "/proc/self/fd/";
    const auto linkedAsTarget = [&self](Staged& file) {
        return file.temporary.isEmpty() && !QFileInfo::exists(QFile::decodeName(file.target))
            && ::linkat(AT_FDCWD, (self + QByteArray::number(file.fd)).constData(), AT_FDCWD, file.target.constData(),
                        AT_SYMLINK_FOLLOW)
                   == 0;
    };
    for (auto& file : staged) {
        if (!QFileInfo::exists(QFile::decodeName(file->target)) && file->temporary.isEmpty())
            continue;
        if (!nameStaged(*file))
            return fail(file->given, systemMessage(errno));
    }
    for (auto& file : staged) {
        if (linkedAsTarget(*file))
            continue;
        if (!nameStaged(*file) || ::rename(file->temporary.constData(), file->target.constData()) != 0)
            return fail(file->given, systemMessage(errno));
        file->temporary.clear();
    }
    return true;
#else
    // Elsewhere Qt's save files, all written before the first is committed.
    std::vector<std::unique_ptr<QSaveFile>> saves;
    for (const FileReplacement& file : files) {
        auto save = std::make_unique<QSaveFile>(contentPath(file.fileName));
        if (!save->open(QIODevice::WriteOnly) || save->write(file.bytes) != file.bytes.size() || !save->flush())
            return fail(file.fileName, save->errorString());
        saves.push_back(std::move(save));
    }
    for (std::size_t i = 0; i < saves.size(); ++i)
        if (!saves[i]->commit())
            return fail(files[i].fileName, saves[i]->errorString());
    return true;
#endif
}
