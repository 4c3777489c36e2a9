#include "WriteTarget.h"

#include "lng/Messages.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path nativePath(const QString& fileName)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(fileName.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}

WriteTargetKind kindOf(std::filesystem::file_type type)
{
    using Type = std::filesystem::file_type;
    switch (type) {
    case Type::not_found: return WriteTargetKind::Missing;
    case Type::regular: return WriteTargetKind::RegularFile;
    case Type::directory: return WriteTargetKind::Folder;
    case Type::fifo: return WriteTargetKind::NamedPipe;
    case Type::character:
    case Type::block: return WriteTargetKind::Device;
    case Type::socket: return WriteTargetKind::Socket;
    default: return WriteTargetKind::OtherFile;
    }
}

}  // namespace

WriteTargetKind writeTargetKind(const QString& fileName)
{
    if (fileName.isEmpty())
        return WriteTargetKind::OtherFile;
    const std::filesystem::path path = nativePath(fileName);
    std::error_code error;
    const std::filesystem::file_status own = std::filesystem::symlink_status(path, error);
    if (own.type() != std::filesystem::file_type::symlink)
        return error && own.type() != std::filesystem::file_type::not_found ? WriteTargetKind::OtherFile
                                                                           : kindOf(own.type());
    const std::filesystem::file_status target = std::filesystem::status(path, error);
    switch (target.type()) {
    case std::filesystem::file_type::not_found: return WriteTargetKind::DanglingLink;
    case std::filesystem::file_type::regular: return WriteTargetKind::LinkToRegularFile;
    default: return error ? WriteTargetKind::OtherFile : kindOf(target.type());
    }
}

bool writeTargetAllowed(WriteTargetKind kind)
{
    return kind == WriteTargetKind::Missing || kind == WriteTargetKind::RegularFile
        || kind == WriteTargetKind::LinkToRegularFile;
}

QString writeTargetDescription(const QString& fileName)
{
    const WriteTargetKind kind = writeTargetKind(fileName);
    if (writeTargetAllowed(kind))
        return {};
    std::error_code error;
    const bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(nativePath(fileName), error));
    QString what;
    switch (kind) {
    case WriteTargetKind::Folder: what = lngFormat("MSG_FILE_KIND_FOLDER"); break;
    case WriteTargetKind::NamedPipe: what = lngFormat("MSG_FILE_KIND_PIPE"); break;
    case WriteTargetKind::Device: what = lngFormat("MSG_FILE_KIND_DEVICE"); break;
    case WriteTargetKind::Socket: what = lngFormat("MSG_FILE_KIND_SOCKET"); break;
    case WriteTargetKind::DanglingLink: what = lngFormat("MSG_FILE_KIND_NOWHERE"); break;
    default: what = lngFormat("MSG_FILE_KIND_OTHER"); break;
    }
    if (link && kind != WriteTargetKind::DanglingLink)
        what = lngFormat("MSG_FILE_KIND_LINK", {what});
    return what;
}

QString writeTargetRefusal(const QString& fileName)
{
    const QString what = writeTargetDescription(fileName);
    return what.isEmpty() ? QString() : notARegularFileMessage(fileName, what);
}

bool sameFile(const QString& first, const QString& second)
{
    const QString firstPath = QFileInfo(first).canonicalFilePath();
    const QString secondPath = QFileInfo(second).canonicalFilePath();
    if (firstPath.isEmpty() || secondPath.isEmpty())
        return false;
    if (firstPath == secondPath)
        return true;
    std::error_code error;
    return std::filesystem::equivalent(nativePath(firstPath), nativePath(secondPath), error) && !error;
}
