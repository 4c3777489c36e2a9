#pragma once
// What the command line's writers (--report, --pdf, --plan, --export) check
// besides what the writers themselves refuse: a site plan the drawing names
// but that cannot be used, and a file of another writer of the program
// that an output would replace.

#include "model/OutputMark.h"
#include "model/TreeDrawing.h"

#include <QString>

#include <cstdio>

// The drawing's site plan, where it has one: when its file is missing or
// cannot be read, says so on err - which file and why, then that the
// outputs are written without it (or, strict, that nothing is written) -
// once per drawing file in a run, however many outputs ask. False when
// strict makes the plan an error; true otherwise.
bool sitePlanUsable(const TreeDrawing& drawing, const QString& drawingFile, bool strict, std::FILE* err);

// Prints the lines of text on err that do not say again what was already
// said of a site plan in this run (by sitePlanUsable or by this function):
// a plan that cannot be read is named once, though the report's warning and
// the sheet's rendering name it too.
void printPlanNotes(std::FILE* err, const QString& text);

// The message refusing to replace outputFile, which another of the
// program's writers than `own` made (model/OutputMark.h); empty when the
// file may be written: there is no such file, or force.
QString otherWriterRefusal(const QString& outputFile, OutputKind own, bool force);
