#pragma once
// The program's version record: the string values and the flags of a
// Windows version resource (VERSIONINFO).
//
// The record comes from the build (the project version and the product data
// in the top-level CMakeLists.txt); the Windows build embeds the same values
// as a version resource.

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

// The text naming a file's kind from the file type and subtype of the fixed
// part of its version resource ("Application" for type 1).
QString fileFunctionText(std::uint32_t fileType, std::uint32_t fileSubtype);

// The lines --version prints: product name and file version, the
// description, the company and the copyright text.
QString versionText(const FileVersionInfo& info);
