#include "BatchChecks.h"

#include "lng/Messages.h"
#include "view/SitePlanSource.h"

#include <QFileInfo>
#include <QSet>

namespace {

void printLine(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

// What was said of site plans in this run.
QSet<QString>& toldOfPlans()
{
    static QSet<QString> told;
    return told;
}

}  // namespace

void printPlanNotes(std::FILE* err, const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (toldOfPlans().contains(line))
            continue;
        toldOfPlans().insert(line);
        printLine(err, line);
    }
}

bool sitePlanUsable(const TreeDrawing& drawing, const QString& drawingFile, bool strict, std::FILE* err)
{
    const SitePlanUnderlay& plan = drawing.underlay;
    if (!plan.present())
        return true;
    QString problem;
    if (plan.file.isEmpty()) {
        problem = planMissingMessage(QStringLiteral("?"));
    } else if (!QFileInfo(plan.file).exists() && !QFileInfo(plan.file).isSymLink()) {
        problem = planNotFoundMessage(plan.file);
    } else {
        const SitePlanOpenResult opened = openPlanSource(plan.file, plan.page);
        if (opened.source)
            return true;
        problem = opened.error.isEmpty() ? planNotReadableMessage(plan.file) : opened.error;
    }
    // Said once for a drawing, whether its report, plan and export all ask.
    static QSet<QString> told;
    const QString key = QFileInfo(drawingFile).absoluteFilePath();
    if (!told.contains(key)) {
        told.insert(key);
        printLine(err, problem);
        toldOfPlans().insert(problem);
        printLine(err, strict ? planStrictMessage(drawingFile) : planLeftOutMessage(drawingFile));
    }
    return !strict;
}

QString otherWriterRefusal(const QString& outputFile, OutputKind own, bool force)
{
    if (force)
        return {};
    const OutputKind other = otherWriterOf(outputFile, own);
    return other == OutputKind::Unknown ? QString() : outputOfOtherWriterMessage(outputFile, outputKindName(other));
}
