#pragma once
// Replacing files that belong together (a report's picture and its page),
// so that a kill, a crash or a full disk never leaves one from this run
// beside the other from an earlier one as far as the system allows: every
// file is first written whole to a temporary name in its target's folder,
// and only when all are written are they renamed over their targets, one
// right after the other in the order given. A failure before the renames
// replaces nothing (the temporary files are removed); only the renames
// themselves, a few system calls, are not all or nothing.
//
// A name that is a symbolic link is replaced where the link leads, as a
// save does; a replaced file keeps its permissions, a new one gets the
// usual ones (the umask's). On Linux the files are written unnamed
// (O_TMPFILE) and get their temporary names only just before the renames,
// so a run killed while writing leaves nothing behind.

#include <QByteArray>
#include <QString>

#include <vector>

struct FileReplacement {
    QString fileName;
    QByteArray bytes;
};

// Returns false when a file cannot be written or renamed; *failedFile (its
// name as given) and *reason (the system's message) say which and why.
bool replaceFilesTogether(const std::vector<FileReplacement>& files, QString* failedFile = nullptr,
                          QString* reason = nullptr);
