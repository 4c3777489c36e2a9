#include "PointRefusal.h"

#include "lng/Messages.h"

QString pointRefusalMessage(PointRefusal refusal)
{
    switch (refusal) {
    case PointRefusal::None:
        return {};
    case PointRefusal::NotEditing:
        return lngFormat("MSG_POINT_NOT_EDITING");
    case PointRefusal::StartsInRootZone:
        return lngFormat("MSG_POINT_STARTS_IN_ROOTZONE");
    case PointRefusal::CrossesTrunk:
        return lngFormat("MSG_POINT_CROSSES_TRUNK");
    case PointRefusal::CrossesLine:
        return lngFormat("MSG_POINT_CROSSES_LINE");
    case PointRefusal::CrossesDamageArea:
        return lngFormat("MSG_POINT_CROSSES_DAMAGE");
    case PointRefusal::MissesRootZone:
        return lngFormat("MSG_POINT_MISSES_ROOTZONE");
    }
    return {};
}
