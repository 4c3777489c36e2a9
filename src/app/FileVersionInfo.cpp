#include "app/FileVersionInfo.h"

#include "BuildVersion.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

// ---------------------------------------------------------------------------
// Bounded little-endian reads. Every offset of a program file is untrusted:
// each read checks that it lies inside the image (64-bit arithmetic, so a
// large 32-bit offset plus a length cannot wrap).

class Bytes {
public:
    explicit Bytes(QByteArrayView data) : m_data(data) {}

    std::uint64_t size() const { return static_cast<std::uint64_t>(m_data.size()); }
    bool contains(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= size() && length <= size() - offset;
    }
    std::optional<std::uint16_t> u16(std::uint64_t offset) const
    {
        if (!contains(offset, 2))
            return std::nullopt;
        return static_cast<std::uint16_t>(byte(offset) | byte(offset + 1) << 8);
    }
    std::optional<std::uint32_t> u32(std::uint64_t offset) const
    {
        if (!contains(offset, 4))
            return std::nullopt;
        return static_cast<std::uint32_t>(byte(offset) | byte(offset + 1) << 8 | byte(offset + 2) << 16)
               | static_cast<std::uint32_t>(byte(offset + 3)) << 24;
    }

private:
    std::uint32_t byte(std::uint64_t offset) const
    {
        return static_cast<unsigned char>(m_data[static_cast<qsizetype>(offset)]);
    }

    QByteArrayView m_data;
};

constexpr std::uint64_t align4(std::uint64_t offset) { return (offset + 3) & ~std::uint64_t{3}; }

// ---------------------------------------------------------------------------
// The PE image: headers, sections, and the mapping of a relative virtual
// address (RVA) to a file offset.

constexpr std::uint16_t kImageFileExecutable = 0x0002;
constexpr std::uint16_t kImageFileDll = 0x2000;
constexpr std::uint16_t kOptionalMagicPe32 = 0x10B;
constexpr std::uint16_t kOptionalMagicPe32Plus = 0x20B;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kResourceTypeVersion = 16;
constexpr std::uint32_t kVersionResourceId = 1;

struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

struct PeImage {
    bool executable = false;  // an application, not a DLL
    std::uint32_t resourceRva = 0;
    std::uint32_t resourceSize = 0;
    std::uint64_t sectionTable = 0;
    std::uint16_t sectionCount = 0;
};

std::optional<PeImage> readPeHeaders(const Bytes& bytes)
{
    if (bytes.u16(0) != std::optional<std::uint16_t>(0x5A4D))  // "MZ"
        return std::nullopt;
    const auto peOffset = bytes.u32(0x3C);
    if (!peOffset || bytes.u32(*peOffset) != std::optional<std::uint32_t>(0x00004550))  // "PE\0\0"
        return std::nullopt;
    const std::uint64_t coff = std::uint64_t{*peOffset} + 4;
    const auto sectionCount = bytes.u16(coff + 2);
    const auto optionalSize = bytes.u16(coff + 16);
    const auto characteristics = bytes.u16(coff + 18);
    const std::uint64_t optional = coff + 20;
    const auto magic = bytes.u16(optional);
    if (!sectionCount || !optionalSize || !characteristics || !magic)
        return std::nullopt;

    std::uint64_t directoryCountOffset = 0;
    if (*magic == kOptionalMagicPe32)
        directoryCountOffset = 92;
    else if (*magic == kOptionalMagicPe32Plus)
        directoryCountOffset = 108;
    else
        return std::nullopt;
    const std::uint64_t directories = directoryCountOffset + 4;

    PeImage image;
    image.executable = (*characteristics & kImageFileExecutable) && !(*characteristics & kImageFileDll);
    image.sectionTable = optional + *optionalSize;
    image.sectionCount = *sectionCount;

    const auto directoryCount = bytes.u32(optional + directoryCountOffset);
    const std::uint64_t resourceEntry = directories + 8 * kResourceDirectoryIndex;
    if (directoryCount && *directoryCount > kResourceDirectoryIndex && resourceEntry + 8 <= *optionalSize) {
        image.resourceRva = bytes.u32(optional + resourceEntry).value_or(0);
        image.resourceSize = bytes.u32(optional + resourceEntry + 4).value_or(0);
    }
    return image;
}

// The file range [offset, offset + length) that holds the RVA range
// [rva, rva + length), when one section's raw data holds all of it.
std::optional<std::uint64_t> fileOffsetOf(const Bytes& bytes, const PeImage& image, std::uint32_t rva,
                                          std::uint32_t length)
{
    for (std::uint32_t i = 0; i < image.sectionCount; ++i) {
        const std::uint64_t header = image.sectionTable + 40ull * i;
        const auto virtualAddress = bytes.u32(header + 12);
        const auto rawSize = bytes.u32(header + 16);
        const auto rawOffset = bytes.u32(header + 20);
        if (!virtualAddress || !rawSize || !rawOffset)
            return std::nullopt;  // the section table runs off the file
        if (rva < *virtualAddress)
            continue;
        const std::uint64_t inSection = rva - *virtualAddress;
        if (inSection >= *rawSize || length > *rawSize - inSection)
            continue;
        const std::uint64_t offset = *rawOffset + inSection;
        if (!bytes.contains(offset, length))
            return std::nullopt;
        return offset;
    }
    return std::nullopt;
}

// The version resource's data, found by walking the resource tree:
// type RT_VERSION, then name 1 (or the first name), then the first language.
std::optional<QByteArrayView> findVersionResource(QByteArrayView data)
{
    const Bytes bytes(data);
    const auto image = readPeHeaders(bytes);
    if (!image || !image->executable || image->resourceRva == 0 || image->resourceSize < 16)
        return std::nullopt;
    const auto treeOffset = fileOffsetOf(bytes, *image, image->resourceRva, image->resourceSize);
    if (!treeOffset)
        return std::nullopt;
    const Bytes tree(data.sliced(static_cast<qsizetype>(*treeOffset), image->resourceSize));

    constexpr std::uint32_t kSubdirectory = 0x80000000u;
    // One level of the tree: the entry whose id is wanted (any entry when
    // no id is given, the first one when preferred is not there).
    auto pick = [&tree](std::uint32_t directory, std::optional<std::uint32_t> wanted,
                        bool fallBackToFirst) -> std::optional<std::uint32_t> {
        const auto named = tree.u16(std::uint64_t{directory} + 12);
        const auto numbered = tree.u16(std::uint64_t{directory} + 14);
        if (!named || !numbered)
            return std::nullopt;
        const std::uint32_t count = std::uint32_t{*named} + *numbered;
        std::optional<std::uint32_t> first;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t entry = std::uint64_t{directory} + 16 + 8ull * i;
            const auto name = tree.u32(entry);
            const auto target = tree.u32(entry + 4);
            if (!name || !target)
                return std::nullopt;
            if (!first)
                first = *target;
            if (!wanted || (!(*name & kSubdirectory) && *name == *wanted))
                return *target;
        }
        return fallBackToFirst ? first : std::nullopt;
    };

    const auto byType = pick(0, kResourceTypeVersion, false);
    if (!byType || !(*byType & kSubdirectory))
        return std::nullopt;
    const auto byName = pick(*byType & ~kSubdirectory, kVersionResourceId, true);
    if (!byName || !(*byName & kSubdirectory))
        return std::nullopt;
    const auto byLanguage = pick(*byName & ~kSubdirectory, std::nullopt, false);
    if (!byLanguage || (*byLanguage & kSubdirectory))
        return std::nullopt;

    const auto dataRva = tree.u32(*byLanguage);
    const auto dataSize = tree.u32(std::uint64_t{*byLanguage} + 4);
    if (!dataRva || !dataSize)
        return std::nullopt;
    const auto dataOffset = fileOffsetOf(bytes, *image, *dataRva, *dataSize);
    if (!dataOffset)
        return std::nullopt;
    return data.sliced(static_cast<qsizetype>(*dataOffset), *dataSize);
}

// ---------------------------------------------------------------------------
// The version resource: a tree of blocks, each
//   length (u16, bytes, the whole block with its children),
//   value length (u16, bytes for binary values, characters for text),
//   type (u16, 0 binary, 1 text), key (UTF-16, zero-terminated),
//   padding to 4 bytes, value, padding, children.
// Keys are compared without regard to case, as Windows does.

struct Block {
    std::uint64_t end = 0;
    QString key;
    std::uint64_t value = 0;
    std::uint64_t valueBytes = 0;
    std::uint64_t children = 0;
};

// UTF-16 text from offset up to its terminating zero, which must come
// before limit.
std::optional<QString> readText(const Bytes& bytes, std::uint64_t offset, std::uint64_t limit, std::uint64_t* after)
{
    QString text;
    for (std::uint64_t at = offset; at + 2 <= limit; at += 2) {
        const auto unit = bytes.u16(at);
        if (!unit)
            return std::nullopt;
        if (*unit == 0) {
            if (after)
                *after = at + 2;
            return text;
        }
        text.append(QChar(*unit));
    }
    return std::nullopt;
}

std::optional<Block> readBlock(const Bytes& bytes, std::uint64_t offset, std::uint64_t limit)
{
    const auto length = bytes.u16(offset);
    const auto valueLength = bytes.u16(offset + 2);
    const auto type = bytes.u16(offset + 4);
    if (!length || !valueLength || !type || *length < 6 || offset + *length > limit)
        return std::nullopt;
    Block block;
    block.end = offset + *length;
    std::uint64_t afterKey = 0;
    const auto key = readText(bytes, offset + 6, block.end, &afterKey);
    if (!key)
        return std::nullopt;
    block.key = *key;
    block.value = std::min(align4(afterKey), block.end);
    const std::uint64_t declared = *type == 1 ? 2ull * *valueLength : *valueLength;
    block.valueBytes = std::min(declared, block.end - block.value);
    block.children = std::min(align4(block.value + block.valueBytes), block.end);
    return block;
}

// The child of parent whose key is key, if any.
std::optional<Block> findChild(const Bytes& bytes, const Block& parent, const QString& key)
{
    std::uint64_t at = parent.children;
    while (at + 6 <= parent.end) {
        const auto child = readBlock(bytes, at, parent.end);
        if (!child)
            return std::nullopt;
        if (child->key.compare(key, Qt::CaseInsensitive) == 0)
            return child;
        at = align4(child->end);  // child->end > at: every block is at least 6 bytes
    }
    return std::nullopt;
}

// Follows a query path such as "\VarFileInfo\Translation" from the root.
std::optional<Block> query(const Bytes& bytes, const Block& root, const QStringList& path)
{
    Block block = root;
    for (const QString& key : path) {
        const auto child = findChild(bytes, block, key);
        if (!child)
            return std::nullopt;
        block = *child;
    }
    return block;
}

// The fixed part (VS_FIXEDFILEINFO), as far as we use it.
struct FixedPart {
    std::uint32_t flagsMask = 0;
    std::uint32_t flags = 0;
    std::uint32_t fileType = 0;
    std::uint32_t fileSubtype = 0;
};

constexpr std::uint32_t kFixedPartSignature = 0xFEEF04BD;
constexpr std::uint64_t kFixedPartSize = 52;

std::optional<FixedPart> readFixedPart(const Bytes& bytes, const Block& root)
{
    if (root.valueBytes < kFixedPartSize || bytes.u32(root.value) != std::optional<std::uint32_t>(kFixedPartSignature))
        return std::nullopt;
    FixedPart fixed;
    fixed.flagsMask = bytes.u32(root.value + 24).value_or(0);
    fixed.flags = bytes.u32(root.value + 28).value_or(0);
    fixed.fileType = bytes.u32(root.value + 36).value_or(0);
    fixed.fileSubtype = bytes.u32(root.value + 40).value_or(0);
    return fixed;
}

void readVersionResource(QByteArrayView resource, FileVersionInfo& info)
{
    const Bytes bytes(resource);
    const auto root = readBlock(bytes, 0, bytes.size());
    if (!root || root->key.compare(QLatin1String("VS_VERSION_INFO"), Qt::CaseInsensitive) != 0)
        return;

    // The string values live in the string table of the first language and
    // code page the translation list names.
    std::optional<QString> table;
    if (const auto translation = query(bytes, *root, {QStringLiteral("VarFileInfo"), QStringLiteral("Translation")});
        translation && translation->valueBytes >= 4) {
        const auto language = bytes.u16(translation->value);
        const auto codePage = bytes.u16(translation->value + 2);
        if (language && codePage)
            table = QStringLiteral("%1%2").arg(*language, 4, 16, QLatin1Char('0')).arg(*codePage, 4, 16, QLatin1Char('0'));
    }
    if (table) {
        const std::array<std::pair<const char*, QString*>, 12> fields{{
            {"CompanyName", &info.companyName},
            {"FileDescription", &info.fileDescription},
            {"FileVersion", &info.fileVersion},
            {"InternalName", &info.internalName},
            {"LegalCopyRight", &info.legalCopyright},
            {"LegalTradeMarks", &info.legalTrademarks},
            {"OriginalFileName", &info.originalFileName},
            {"ProductName", &info.productName},
            {"ProductVersion", &info.productVersion},
            {"Comments", &info.comments},
            {"SpecialBuild", &info.specialBuildText},
            {"PrivateBuild", &info.privateBuildText},
        }};
        for (const auto& [name, field] : fields) {
            const auto value = query(bytes, *root, {QStringLiteral("StringFileInfo"), *table, QLatin1String(name)});
            if (!value || value->valueBytes == 0)
                continue;
            // Text up to its zero, or to the end of the value when a writer
            // left the zero out.
            QString text;
            for (std::uint64_t at = value->value; at + 2 <= value->value + value->valueBytes; at += 2) {
                const auto unit = bytes.u16(at);
                if (!unit || *unit == 0)
                    break;
                text.append(QChar(*unit));
            }
            *field = text;
        }
    }

    if (const auto fixed = readFixedPart(bytes, *root)) {
        const std::uint32_t set = fixed->flags & fixed->flagsMask;
        info.debugBuild = set & 0x01;
        info.preRelease = set & 0x02;
        info.patched = set & 0x04;
        info.privateBuild = set & 0x08;
        info.infoInferred = set & 0x10;
        info.specialBuild = set & 0x20;
        info.fileFunction = fileFunctionText(fixed->fileType, fixed->fileSubtype);
    }
}

#ifdef Q_OS_WIN
QString shellTypeName(const QString& fileName)
{
    SHFILEINFOW shellInfo{};
    const std::wstring path = QFileInfo(fileName).absoluteFilePath().replace(QLatin1Char('/'), QLatin1Char('\\')).toStdWString();
    if (SHGetFileInfoW(path.c_str(), 0, &shellInfo, sizeof shellInfo, SHGFI_TYPENAME) == 0)
        return {};
    return QString::fromWCharArray(shellInfo.szTypeName).left(80);
}
#endif

// Program files beyond this size are not read: no real one comes near it.
constexpr qint64 kLargestImage = qint64{1} << 31;

// Reads the file's bytes (mapped, not copied, where the system allows) and
// its version resource. Only regular files: opening a pipe or a device could
// block or never end.
void readProgramFile(const QString& fileName, FileVersionInfo& info)
{
    const QFileInfo fileInfo(fileName);
    if (!fileInfo.isFile() || fileInfo.size() <= 0 || fileInfo.size() > kLargestImage)
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const qint64 size = file.size();
    if (size <= 0 || size > kLargestImage)
        return;
    if (const uchar* mapped = file.map(0, size)) {
        readVersionInfoFromImage(QByteArrayView(mapped, size), info);
        file.unmap(const_cast<uchar*>(mapped));
        return;
    }
    const QByteArray bytes = file.readAll();
    readVersionInfoFromImage(bytes, info);
}

}  // namespace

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

void readFileVersionInfo(const QString& fileName, FileVersionInfo& info)
{
    info = FileVersionInfo{};
    readProgramFile(fileName, info);
#ifdef Q_OS_WIN
    info.fileType = shellTypeName(fileName);
#endif
}

void readVersionInfoFromImage(QByteArrayView image, FileVersionInfo& info)
{
    info = FileVersionInfo{};
    if (const auto resource = findVersionResource(image))
        readVersionResource(*resource, info);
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
