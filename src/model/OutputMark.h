#pragma once
// Which of the program's writers made a file. Two of them write PDFs - the
// plan at scale and the report's PDF - and their files may meet under one
// name (the drawing's name with ".pdf"); a writer that finds the other's
// file there does not replace it unasked (the command line asks for
// --force).
//
// The mark is an incremental update appended to the finished PDF: one
// object of its own, <</Type /QuerculaOutput /Writer /SheetPdf>>, a
// cross-reference section for it and a trailer that repeats the file's
// own catalogue and information dictionary. Every reader shows the file as
// before; the mark is found in the file's last bytes.

#include <QByteArray>
#include <QString>

enum class OutputKind { Unknown, SheetPdf, ReportPdf };

// The bytes to append to a complete PDF to mark it as written by `kind`.
// tail is the file's end (its trailer at least: a few hundred bytes), size
// the file's length. Empty when the trailer cannot be read (a
// cross-reference stream, a truncated file): the file then stays unmarked.
QByteArray pdfOutputMark(const QByteArray& tail, qint64 size, OutputKind kind);
// The PDF with the mark appended (unchanged when it cannot be marked).
QByteArray markedPdf(const QByteArray& pdf, OutputKind kind);

// The writer that marked the file, read from its last bytes; Unknown for
// any other file, one that is missing or cannot be read.
OutputKind outputKindOf(const QString& fileName);

// How the kind is named in messages ("Plan im Maßstab", "PDF des
// Berichts"), in the current language.
QString outputKindName(OutputKind kind);

// The kind of another writer than `own` that made fileName, when there is
// such a file; Unknown otherwise (no file, a file of its own kind, or one
// not made by the program).
OutputKind otherWriterOf(const QString& fileName, OutputKind own);
