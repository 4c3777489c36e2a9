#include "app/FileVersionInfo.h"

#include "BuildVersion.h"

#include <QStringList>

#include <array>

const FileVersionInfo& programVersionInfo()
{
    static const FileVersionInfo info = [] {
        FileVersionInfo record;
        record.companyName = QString::fromUtf8(QUERCULA_COMPANY_NAME);
        record.fileDescription = QString::fromUtf8(QUERCULA_FILE_DESCRIPTION);
        record.fileVersion = QString::fromUtf8(QUERCULA_FILE_VERSION);
        record.legalCopyright = QString::fromUtf8(QUERCULA_COPYRIGHT);
        record.originalFileName = QString::fromUtf8(QUERCULA_ORIGINAL_FILE_NAME);
        record.productName = QString::fromUtf8(QUERCULA_PRODUCT_NAME);
        record.productVersion = QString::fromUtf8(QUERCULA_PRODUCT_VERSION);
        record.fileFunction = fileFunctionText(QUERCULA_FILE_TYPE, 0);
        return record;
    }();
    return info;
}

QString fileFunctionText(std::uint32_t fileType, std::uint32_t fileSubtype)
{
    switch (fileType) {
    case 0:
        return QStringLiteral("Unknown");
    case 1:
        return QStringLiteral("Application");
    case 2:
        return QStringLiteral("DLL");
    case 3: {
        static const std::array<const char*, 11> drivers{
            "Unknown Driver",  "Printer Driver", "Keyboard Driver", "Language Driver",
            "Display Driver",  "Mouse Driver",   "Network Driver",  "System Driver",
            "InstallableDriver", "Sound Driver", "Communications Driver"};
        return fileSubtype < drivers.size() ? QLatin1String(drivers[fileSubtype]) : QString();
    }
    case 4: {
        static const std::array<const char*, 4> fonts{"Unknown Font", "Raster Font", "Vector Font", "Truetype Font"};
        return fileSubtype < fonts.size() ? QLatin1String(fonts[fileSubtype]) : QString();
    }
    case 5:
        return QStringLiteral("Virtual Defice Identifier = ")
               + QStringLiteral("%1").arg(fileSubtype, 8, 16, QLatin1Char('0')).toUpper();
    case 7:
        return QStringLiteral("Static-link Library");
    default:
        return {};
    }
}

QString versionText(const FileVersionInfo& info)
{
    QStringList lines;
    lines << info.productName + QLatin1Char(' ') + info.fileVersion;
    for (const QString* line : {&info.fileDescription, &info.companyName, &info.legalCopyright})
        if (!line->isEmpty())
            lines << *line;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
