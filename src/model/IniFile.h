#pragma once
// A small INI file with the semantics of the Windows profile functions, held
// in memory: read whole, changed key by key, turned back into bytes whole.
//
// Reading: a section starts at a line "[name]"; an item is a line "key=value"
// inside a section. Section and key names are matched without regard to case
// and the first section or key of a name wins. A value is the text after the
// first "=", with surrounding blanks removed and one enclosing pair of
// matching double or single quotes dropped, however long it is (the caller
// bounds the file's size).
// Lines before the first section, comment lines (";") and lines without "="
// are kept but carry no item.
//
// Writing: an existing key gets its new value on its old line (the key keeps
// its spelling from the file); a new key goes after the last non-blank line
// of its section; a new section goes to the end. Everything else keeps its
// content and order. Lines end in CR LF.
//
// Encoding: a file that starts with the UTF-16LE byte-order mark is read and
// written as UTF-16LE with that mark, one that starts with the UTF-8 mark (as
// many editors write) as UTF-8 with that mark; any other file is
// Windows-1252. When the text of a Windows-1252 file holds characters that
// Windows-1252 cannot represent, it is written as UTF-16LE with byte-order
// mark instead of losing them.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class IniFile {
public:
    enum class Encoding { Windows1252, Utf16LE, Utf8Bom };

    IniFile() = default;

    // Splits bytes into lines at CR LF, LF or CR.
    static IniFile fromBytes(const QByteArray& bytes);
    // The whole file, every line followed by CR LF, in encoding() or in
    // UTF-16LE when Windows-1252 cannot hold the text.
    QByteArray toBytes() const;

    Encoding encoding() const { return m_encoding; }

    bool hasSection(QStringView section) const;
    // Number of lines between the section's header and the next header (or
    // the end of the file); 0 when the section does not exist.
    qsizetype sectionLineCount(QStringView section) const;
    // The names of all sections in file order, duplicates included.
    QStringList sectionNames() const;

    // The value of key in section; nullopt when either is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // Sets key in section to value, adding the section and the key when
    // missing. Line breaks in value would split the line and are written as
    // blanks.
    void setValue(QStringView section, QStringView key, const QString& value);

    // The lines of the section (the first of that name) below its header, as
    // they stand; empty when it does not exist. Its header line as it stands,
    // "[name]" in the file's spelling; empty when it does not exist.
    QStringList sectionLines(QStringView section) const;
    QString sectionHeader(QStringView section) const;
    // Makes lines the section's lines, adding the section at the end when it
    // does not exist, with headerLine as its header when one is given. Lines
    // holding line breaks are split there.
    void setSectionLines(QStringView section, const QStringList& lines, const QString& headerLine = {});
    // Removes every section of that name with its lines.
    void removeSection(QStringView section);
    // Removes the item lines of the section (the first of that name) whose
    // key, in the file's spelling, remove() accepts; other lines stay.
    void removeKeys(QStringView section, const std::function<bool(QStringView key)>& remove);

private:
    // Section and key names hashed and compared without regard to case, in
    // place: a lookup builds no case-folded copy of the name it looks for.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(QStringView name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a.compare(b, Qt::CaseInsensitive) == 0; }
    };
    template <typename T>
    using NameIndex = std::unordered_map<QString, T, NameHash, NameEqual>;

    struct Section {
        QString headerLine;          // the "[name]" line as it stands
        QStringList lines;           // the lines up to the next header
        NameIndex<qsizetype> keys;   // key name -> its first line in lines
    };

    static void indexKey(Section& section, qsizetype line);
    static void indexKeys(Section& section);
    void indexSections();
    const Section* findSection(QStringView section) const;

    Encoding m_encoding = Encoding::Windows1252;
    QStringList m_preamble;                  // lines before the first section
    std::vector<Section> m_sections;        // in file order
    NameIndex<std::size_t> m_sectionIndex;   // name -> first section of that name
};
