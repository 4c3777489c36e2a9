#include "IniFile.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char windows1252[] = "windows-1252";

// The UTF-16LE byte-order mark.
bool startsWithUtf16LeBom(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xFE");
}

// The UTF-8 byte-order mark.
bool startsWithUtf8Bom(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

// The section name of a header line "[name]", or nullopt for other lines.
std::optional<QString> headerName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.lastIndexOf(u']');
    if (close < 1)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

// The key of an item line, or an empty string when the line carries none.
QString keyOf(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return {};
    const QString key = line.left(eq).trimmed();
    if (key.startsWith(u';'))
        return {};
    return key;
}

QString valueOf(const QString& line)
{
    QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

// Consistent with NameEqual: names that compare equal without regard to
// case hash alike. ASCII names, all the program's own, are folded character
// by character; others through Qt's case folding, as the comparison does.
std::size_t IniFile::NameHash::operator()(QStringView name) const
{
    auto fnv1a = [](QStringView folded) {
        std::size_t hash = 14695981039346656037ULL;
        for (const QChar c : folded)
            hash = (hash ^ c.unicode()) * 1099511628211ULL;
        return hash;
    };
    std::size_t hash = 14695981039346656037ULL;
    for (const QChar c : name) {
        char16_t unit = c.unicode();
        if (unit >= 0x80) // the same sum over Qt's folding, which also folds e.g. the Kelvin sign to "k"
            return fnv1a(name.toString().toCaseFolded());
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit + (u'a' - u'A'));
        hash = (hash ^ unit) * 1099511628211ULL;
    }
    return hash;
}

void IniFile::indexKey(Section& section, qsizetype line)
{
    QString key = keyOf(section.lines[line]);
    if (!key.isEmpty())
        section.keys.insert_or_assign(std::move(key), line); // replaces, so callers go last to first
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    IniFile ini;
    QString text;
    if (startsWithUtf16LeBom(bytes)) {
        ini.m_encoding = Encoding::Utf16LE;
        QStringDecoder decoder(QStringConverter::Utf16LE);
        text = decoder.decode(QByteArrayView(bytes).sliced(2));
    } else if (startsWithUtf8Bom(bytes)) {
        ini.m_encoding = Encoding::Utf8Bom;
        QStringDecoder decoder(QStringConverter::Utf8);
        text = decoder.decode(QByteArrayView(bytes).sliced(3));
    } else {
        QStringDecoder decoder(windows1252);
        text = decoder.decode(bytes);
    }

    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));

    for (QString& line : lines) {
        if (headerName(line)) {
            Section section;
            section.headerLine = std::move(line);
            ini.m_sections.push_back(std::move(section));
        } else if (ini.m_sections.empty()) {
            ini.m_preamble.append(std::move(line));
        } else {
            ini.m_sections.back().lines.append(std::move(line));
        }
    }

    for (Section& section : ini.m_sections)
        indexKeys(section);
    ini.indexSections();
    return ini;
}

// The first key of a name wins: indexed last to first.
void IniFile::indexKeys(Section& section)
{
    section.keys.clear();
    for (qsizetype l = section.lines.size(); l-- > 0;)
        indexKey(section, l);
}

// The first section of a name wins: indexed last to first.
void IniFile::indexSections()
{
    m_sectionIndex.clear();
    for (std::size_t s = m_sections.size(); s-- > 0;)
        m_sectionIndex.insert_or_assign(*headerName(m_sections[s].headerLine), s);
}

QByteArray IniFile::toBytes() const
{
    QString text;
    auto append = [&text](const QString& line) {
        text += line;
        text += u"\r\n";
    };
    for (const QString& line : m_preamble)
        append(line);
    for (const Section& section : m_sections) {
        append(section.headerLine);
        for (const QString& line : section.lines)
            append(line);
    }

    if (m_encoding == Encoding::Utf8Bom) {
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
        return encoder.encode(text);
    }
    if (m_encoding == Encoding::Windows1252) {
        QStringEncoder encoder(windows1252);
        QByteArray bytes = encoder.encode(text);
        if (!encoder.hasError())
            return bytes;
    }
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

const IniFile::Section* IniFile::findSection(QStringView section) const
{
    const auto it = m_sectionIndex.find(section);
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

bool IniFile::hasSection(QStringView section) const
{
    return findSection(section) != nullptr;
}

qsizetype IniFile::sectionLineCount(QStringView section) const
{
    const Section* found = findSection(section);
    return found ? found->lines.size() : 0;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(m_sections.size()));
    for (const Section& section : m_sections)
        names.append(*headerName(section.headerLine));
    return names;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    const Section* found = findSection(section);
    if (!found)
        return std::nullopt;
    const auto it = found->keys.find(key);
    if (it == found->keys.end())
        return std::nullopt;
    return valueOf(found->lines[it->second]);
}

void IniFile::setValue(QStringView section, QStringView key, const QString& value)
{
    QString oneLine = value;
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');

    auto sectionIt = m_sectionIndex.find(section);
    if (sectionIt == m_sectionIndex.end()) {
        Section added;
        added.headerLine = u'[' + section.toString() + u']';
        sectionIt = m_sectionIndex.emplace(section.toString(), m_sections.size()).first;
        m_sections.push_back(std::move(added));
    }
    Section& target = m_sections[sectionIt->second];

    const auto keyIt = target.keys.find(key);
    if (keyIt != target.keys.end()) {
        QString& line = target.lines[keyIt->second];
        line = keyOf(line) + u'=' + oneLine;
        return;
    }

    // After the last non-blank line, so blank lines before the next section
    // stay where they are. Only blank lines move, and they carry no key.
    qsizetype at = target.lines.size();
    while (at > 0 && target.lines[at - 1].trimmed().isEmpty())
        --at;
    target.lines.insert(at, key.toString() + u'=' + oneLine);
    target.keys.emplace(key.toString(), at);
}

QStringList IniFile::sectionLines(QStringView section) const
{
    const Section* found = findSection(section);
    return found ? found->lines : QStringList();
}

QString IniFile::sectionHeader(QStringView section) const
{
    const Section* found = findSection(section);
    return found ? found->headerLine : QString();
}

void IniFile::setSectionLines(QStringView section, const QStringList& lines, const QString& headerLine)
{
    QStringList split;
    for (const QString& line : lines)
        split += line.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));

    const auto it = m_sectionIndex.find(section);
    if (it == m_sectionIndex.end()) {
        Section added;
        const std::optional<QString> givenName = headerName(headerLine);
        added.headerLine = givenName && NameEqual()(*givenName, section) ? headerLine
                                                                         : u'[' + section.toString() + u']';
        m_sectionIndex.emplace(section.toString(), m_sections.size());
        m_sections.push_back(std::move(added));
        Section& target = m_sections.back();
        target.lines = split;
        indexKeys(target);
        return;
    }
    Section& target = m_sections[it->second];
    target.lines = split;
    indexKeys(target);
}

void IniFile::removeSection(QStringView section)
{
    const auto before = m_sections.size();
    std::erase_if(m_sections, [&](const Section& s) { return NameEqual()(*headerName(s.headerLine), section); });
    if (m_sections.size() != before)
        indexSections();
}

void IniFile::removeKeys(QStringView section, const std::function<bool(QStringView key)>& remove)
{
    const auto it = m_sectionIndex.find(section);
    if (it == m_sectionIndex.end())
        return;
    Section& target = m_sections[it->second];
    const qsizetype before = target.lines.size();
    target.lines.removeIf([&](const QString& line) {
        const QString key = keyOf(line);
        return !key.isEmpty() && remove(key);
    });
    if (target.lines.size() != before)
        indexKeys(target);
}
