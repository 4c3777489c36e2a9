#pragma once
// SitePlanPdf: the PDF pages of site plans, reached through a table of functions.
//
// They are rendered by Qt PDF, a library the program does not load at its
// start: on Linux the PDF plan code is a module of its own
// (libquercula_planpdf.so, beside the program or in <libdir>/quercula), loaded
// when the first PDF plan is opened. A binary that links the module's objects
// (tests, benchmarks, other platforms) has it registered from the start and
// loads nothing.

#include <QString>

class SitePlanSource;

struct SitePlanPdfFunctions {
    // Page `page` (from 0) of the PDF as a plan source owned by the caller;
    // null with *error (a message for the user) when it cannot be opened.
    SitePlanSource* (*open)(const QString& path, int page, QString* error);
};

// The PDF plan code, loaded on the first call. Null when it cannot be loaded;
// *error then says why.
const SitePlanPdfFunctions* pdfPlanFunctions(QString* error = nullptr);

// Called by the PDF plan code itself when it is loaded or linked in.
void registerPdfPlan(const SitePlanPdfFunctions* functions);
