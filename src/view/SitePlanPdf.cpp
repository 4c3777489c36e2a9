#include "SitePlanPdf.h"

#include "loader/ProgramModule.h"

namespace {

constinit ProgramModule<SitePlanPdfFunctions> module("libquercula_planpdf.so");

}  // namespace

#ifdef QUERCULA_PLAN_PDF_LINKED
const SitePlanPdfFunctions* linkedPdfPlan();  // src/siteplanpdf/SitePlanPdfModule.cpp
#endif

void registerPdfPlan(const SitePlanPdfFunctions* functions)
{
    module.provide(functions);
}

const SitePlanPdfFunctions* pdfPlanFunctions(QString* error)
{
#ifdef QUERCULA_PLAN_PDF_LINKED
    if (!module.provided())
        module.provide(linkedPdfPlan());
#endif
    return module.functions(error);
}
