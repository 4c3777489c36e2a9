#pragma once
// Version information of a program file: the string values and the flags of
// a Windows version resource (VERSIONINFO), and the program's own record.
//
// The program's own record comes from the build (the project version and the
// product data in the top-level CMakeLists.txt); the Windows build embeds the
// same values as a version resource. readFileVersionInfo() reads the
// resource of any Windows program file (PE image) on every platform; the
// file is treated as untrusted input.

#include <QByteArrayView>
#include <QString>

#include <cstdint>

struct FileVersionInfo {
    QString fileType;         // the shell's type name of the file (Windows only)
    QString companyName;
    QString fileDescription;
    QString fileVersion;
    QString internalName;
    QString legalCopyright;
    QString legalTrademarks;
    QString originalFileName;
    QString productName;
    QString productVersion;
    QString comments;
    QString specialBuildText;  // string value "SpecialBuild"
    QString privateBuildText;  // string value "PrivateBuild"
    QString fileFunction;      // fileFunctionText() of the fixed part
    bool debugBuild = false;    // file flag 0x01
    bool preRelease = false;    // file flag 0x02
    bool specialBuild = false;  // file flag 0x20
    bool privateBuild = false;  // file flag 0x08
    bool patched = false;       // file flag 0x04
    bool infoInferred = false;  // file flag 0x10

    bool operator==(const FileVersionInfo&) const = default;
};

// The program's own version record, filled from the build.
const FileVersionInfo& programVersionInfo();

// Reads the version resource of fileName into info. Every text is emptied
// and every flag cleared first; a file that is no Windows program (a DLL, an
// ELF file, a text file), that has no version resource, or whose resource is
// damaged leaves them so. Never fails and never reads outside the file.
void readFileVersionInfo(const QString& fileName, FileVersionInfo& info);

// The same for a program file's bytes already in memory.
void readVersionInfoFromImage(QByteArrayView image, FileVersionInfo& info);

// The text naming a file's kind from the file type and subtype of the fixed
// part of its version resource ("Application" for type 1).
QString fileFunctionText(std::uint32_t fileType, std::uint32_t fileSubtype);

// The lines --version prints: product name and file version, the
// description, the company and the copyright text.
QString versionText(const FileVersionInfo& info);
