#pragma once
// The plan at scale as a PDF of one page (QPdfWriter, part of Qt GUI): the
// sheet's paper size and orientation, no margins of the writer's own (the
// sheet has its own), vector content at 1200 device units per inch.

#include "view/SheetPainter.h"

#include <QString>

// Writes the sheet into fileName, replacing it only once the whole file is
// written. False with *error ("In <file> kann nicht geschrieben werden",
// with the reason) when it cannot be written.
bool writePlanPdf(const QString& fileName, const SheetInput& input, const Sheet& sheet, QString* error = nullptr);

// The page size the sheet needs, for a PDF writer or a printer.
class QPageSize;
QPageSize planPageSize(const Sheet& sheet);
