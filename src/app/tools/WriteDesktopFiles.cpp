// Build tool: writes the desktop entry and the MIME package that
// `cmake --install` puts under share/, from the same code the program uses
// for its registration at start, so both always agree. The installed entry
// starts the program by name, from the PATH.
//
//   quercula_desktop_files <folder>   writes <folder>/quercula.desktop and
//                                     <folder>/quercula.xml

#include "app/FileTypeRegistration.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool ok = writeFile(folder + QStringLiteral("/quercula.desktop"), desktopEntry(QStringLiteral("quercula")))
                    && writeFile(folder + QStringLiteral("/quercula.xml"), mimePackage());
    return ok ? 0 : 1;
}
