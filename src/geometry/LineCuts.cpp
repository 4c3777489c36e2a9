#include "LineCuts.h"

#include "DamageList.h"
#include "IntersectPolygon.h"

LineCutResult trimRootZoneAlong(TreeGeometry& drawing, const PolygonF& line, bool keepArea, const TraceSink& trace)
{
    LineCutResult result;
    result.completed = true;
    if (keepArea) {
        result.cutFailed = !cutRootZoneKeepingArea(drawing, line, trace, &result.keptArea);
        result.areaKept = !result.cutFailed && result.keptArea.reached;
    } else {
        result.cutFailed = !trimRootZone(drawing, line, trace);
    }
    drawing.rootCut = true;
    result.rootToolEnabled = drawing.activeDamage == -1;
    return result;
}

LineCutResult cutDamageAreaAlong(TreeGeometry& drawing, const PolygonF& line, const TraceSink& trace)
{
    LineCutResult result;
    result.completed = true;
    appendDamageSlot(drawing);
    result.cutFailed = !cutDamageArea(drawing, line, drawing.rootPolygon, trace);
    checkDamageContainment(drawing, trace);
    result.rootToolEnabled = drawing.activeDamage == -1;
    return result;
}
