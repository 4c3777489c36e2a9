#include "ReportView.h"

#include "loader/ProgramModule.h"

namespace {

constinit ProgramModule<ReportViewFunctions> module("libquercula_reportview.so");

}  // namespace

#ifdef QUERCULA_REPORT_VIEW_LINKED
const ReportViewFunctions* linkedReportView();  // ReportViewModule.cpp
#endif

void registerReportView(const ReportViewFunctions* functions)
{
    module.provide(functions);
}

const ReportViewFunctions* reportView(QString* error)
{
#ifdef QUERCULA_REPORT_VIEW_LINKED
    if (!module.provided())
        module.provide(linkedReportView());
#endif
    return module.functions(error);
}
