#include "PdfPlan.h"

#include "loader/ProgramModule.h"

namespace {

constinit ProgramModule<PdfPlanFunctions> module("libquercula_planpdf.so");

}  // namespace

#ifdef QUERCULA_PLAN_PDF_LINKED
const PdfPlanFunctions* linkedPdfPlan();  // src/planpdf/PdfPlanModule.cpp
#endif

void registerPdfPlan(const PdfPlanFunctions* functions)
{
    module.provide(functions);
}

const PdfPlanFunctions* pdfPlanFunctions(QString* error)
{
#ifdef QUERCULA_PLAN_PDF_LINKED
    if (!module.provided())
        module.provide(linkedPdfPlan());
#endif
    return module.functions(error);
}
