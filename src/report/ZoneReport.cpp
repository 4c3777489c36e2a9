#include "ZoneReport.h"

#include "ReportFigures.h"

#include "geometry/RootZoneRules.h"
#include "lng/Lng.h"

namespace {

QString lng(const char* key)
{
    return getLngText(QString::fromLatin1(key));
}

// A share with its base, e.g. "8,0 % der TPZ wie berechnet".
QString shareWithBase(const TreeGeometry& drawing, const ZoneAssessment& a, double share, ShareBase base)
{
    return formatShare(share, a.thresholds) + QStringLiteral(" % ") + zoneShareBaseText(drawing, base);
}

QString srzShort(const ZoneAssessment& a)
{
    if (a.structuralRootZoneRadius <= 0.0)
        return lng("ZONE_SRZ_UNCHECKED_SHORT");
    return a.reachesStructuralRootZone ? lng("ZONE_SRZ_REACHED_SHORT")
                                       : lng("ZONE_SRZ_FREE_SHORT");
}

QString limitText(double limit)
{
    return formatShare(limit, {});
}

} // namespace

QString zoneRuleName(RootZoneRule rule)
{
    const ZoneRuleInfo& info = zoneRuleInfo(rule);
    return lng(info.nameKey);
}

QString zoneAbbreviation(RootZoneRule rule)
{
    return QLatin1String(zoneRuleInfo(rule).calculatedZone);
}

QString zoneShareBaseText(const TreeGeometry& drawing, ShareBase base)
{
    if (base == ShareBase::CalculatedZone)
        return lng("ZONE_BASE_CALCULATED").arg(zoneAbbreviation(drawing.zoneRule));
    // The zone as it stands: for AS 4970:2025 the TPZ the expert determined.
    const QString zone = QLatin1String(zoneRuleInfo(drawing.zoneRule).drawnZone);
    if (drawing.rootCut)
        return lng("ZONE_BASE_AFTER_BARRIER").arg(zone);
    if (drawing.zoneRule == RootZoneRule::As4970Of2025)
        return lng("ZONE_BASE_DETERMINED");
    return lng("ZONE_BASE_DRAWN").arg(zone);
}

QString zoneReadingText(const TreeGeometry& drawing, const ZoneAssessment& a, const ZoneTierLimits& tiers)
{
    const bool edition2025 = a.rule == RootZoneRule::As4970Of2025;
    QString text;
    switch (a.reading) {
    case ZoneReading::NoEncroachment:
        text = lng("ZONE_READING_NONE")
                   .arg(QLatin1String(zoneRuleInfo(a.rule).drawnZone));
        break;
    case ZoneReading::MinorEncroachment:
        text = edition2025
                   ? lng("ZONE_READING_AS4970_2025_MINOR")
                         .arg(limitText(*tiers.minor))
                   : lng("ZONE_READING_AS4970_MINOR");
        break;
    case ZoneReading::ModerateEncroachment:
        text = lng("ZONE_READING_AS4970_2025_MODERATE")
                   .arg(limitText(*tiers.minor), limitText(*tiers.moderate));
        break;
    case ZoneReading::MajorEncroachment:
        if (!edition2025)
            text = lng("ZONE_READING_AS4970_MAJOR");
        else if (a.reachesStructuralRootZone)
            text = lng("ZONE_READING_AS4970_2025_MAJOR_SRZ");
        else
            text = lng("ZONE_READING_AS4970_2025_MAJOR")
                       .arg(limitText(*tiers.moderate));
        break;
    case ZoneReading::StructuralRootZoneNotChecked:
        if (!edition2025)
            text = lng("ZONE_READING_AS4970_SRZ_UNCHECKED");
        else if (a.tierByShare == ZoneReading::MinorEncroachment)
            text = lng("ZONE_READING_AS4970_2025_SRZ_UNCHECKED_MINOR")
                       .arg(limitText(*tiers.minor));
        else
            text = lng("ZONE_READING_AS4970_2025_SRZ_UNCHECKED_MODERATE")
                       .arg(limitText(*tiers.minor), limitText(*tiers.moderate));
        break;
    case ZoneReading::TierLimitsNotSet: {
        const QString srz =
            a.structuralRootZoneRadius <= 0.0
                ? lng("ZONE_SRZ_UNCHECKED_LONG")
                : lng("HTML_ZONE_SRZ_FREE");
        text = lng("ZONE_READING_AS4970_2025_NO_TIERS")
                   .arg(shareWithBase(drawing, a, a.lossShare, a.shareBase), srz);
        break;
    }
    case ZoneReading::BelowHardSurfacingShare:
        text = lng("ZONE_READING_BS5837_BELOW");
        break;
    case ZoneReading::AtOrAboveHardSurfacingShare:
        text = lng("ZONE_READING_BS5837_ABOVE");
        break;
    case ZoneReading::ShareOnly:
        text = lng("ZONE_READING_BS5837_SHARE_ONLY");
        break;
    case ZoneReading::None:
        return {};
    }
    return text + QLatin1Char(' ')
           + lng("ZONE_READING_INFORMATION");
}

QString zoneStatusText(const TreeDrawing& drawing, const ZoneTierLimits& tiers)
{
    const ZoneAssessment a = assessRootZone(drawing, tiers);
    const QString standard = QLatin1String(zoneRuleInfo(a.rule).standard);
    if (standard.isEmpty())
        return {};

    QString what;
    QStringList details;
    const bool as4970 = isAs4970(a.rule);
    switch (a.reading) {
    case ZoneReading::NoEncroachment:
        return standard + QStringLiteral(": ") + lng("ZONE_STATUS_NONE");
    case ZoneReading::MinorEncroachment:
        what = lng("ZONE_STATUS_MINOR");
        break;
    case ZoneReading::ModerateEncroachment:
        what = lng("ZONE_STATUS_MODERATE");
        break;
    case ZoneReading::MajorEncroachment:
        what = lng("ZONE_STATUS_MAJOR");
        break;
    case ZoneReading::StructuralRootZoneNotChecked:
        what = lng("ZONE_STATUS_SRZ_UNCHECKED");
        break;
    case ZoneReading::TierLimitsNotSet:
        what = lng("ZONE_STATUS_NO_TIERS");
        break;
    case ZoneReading::BelowHardSurfacingShare:
        what = lng("ZONE_STATUS_BS5837_BELOW");
        break;
    case ZoneReading::AtOrAboveHardSurfacingShare:
        what = lng("ZONE_STATUS_BS5837_ABOVE");
        break;
    case ZoneReading::ShareOnly:
        what = lng("ZONE_STATUS_SHARE_ONLY");
        break;
    case ZoneReading::None:
        return {};
    }
    if (a.reading == ZoneReading::BelowHardSurfacingShare || a.reading == ZoneReading::AtOrAboveHardSurfacingShare)
        details << shareWithBase(drawing, a, a.hardSurfacingShare, a.shareBase);
    else
        details << shareWithBase(drawing, a, a.lossShare, a.shareBase);
    if (as4970 && a.reading != ZoneReading::StructuralRootZoneNotChecked)
        details << srzShort(a);
    if (a.reading == ZoneReading::ShareOnly)
        return standard + QStringLiteral(": ") + details.join(QStringLiteral(", ")) + QLatin1Char(' ') + what;
    return standard + QStringLiteral(": ") + what + QStringLiteral(" (") + details.join(QStringLiteral(", "))
           + QLatin1Char(')');
}

QStringList zoneReportLines(const TreeDrawing& drawing, const ZoneTierLimits& tiers)
{
    if (drawing.zoneRule == RootZoneRule::CrownMargin)
        return {};
    const ZoneAssessment a = assessRootZone(drawing, tiers);
    const bool edition2025 = a.rule == RootZoneRule::As4970Of2025;

    // The two columns of the result table above it.
    const QString r =
        QStringLiteral("<TD WIDTH=\"30%\" style=\"border-right:0px; border-top:0px; border-bottom:0px;\">");
    const QString s =
        QStringLiteral("</TD><TD WIDTH=\"70%\"  style=\"border-left:0px; border-top:0px; border-bottom:0px;\">");
    QStringList lines;
    auto row = [&](const QString& caption, const QString& value) {
        lines << QStringLiteral("<TR>") << r + caption + s + value + QStringLiteral("</TD>") << QStringLiteral("</TR>");
    };
    const QString m2 = QStringLiteral(" m&sup2;");

    lines << QStringLiteral("<TABLE WIDTH=\"100%\">")
          << QStringLiteral("<TR><TD COLSPAN=\"2\"  bgcolor=\"#DFDFDF\" style=\"font-size:11pt\"><B>")
                 + lng("HTML_ZONE_CAPTION") + QStringLiteral("</B></TD></TR>");
    row(lng("HTML_ZONE_RULE"), zoneRuleName(a.rule));
    row(lng("HTML_ZONE_STEM"),
        formatNoDecimals(a.stemDiameter * 100.0) + QStringLiteral(" cm"));
    row(edition2025 ? lng("HTML_ZONE_RADIUS_NRZ")
                    : lng("HTML_ZONE_RADIUS"),
        formatOneDecimal(a.zoneRadius) + QStringLiteral(" m"));

    // The circle's area, and what the rootable area above is beside it.
    const QString drawnArea = formatOneDecimal(a.zoneArea);
    QString area = formatOneDecimal(a.standardArea) + m2 + QStringLiteral(" ");
    if (a.zoneAsDrawnDiffers)
        area += lng("HTML_ZONE_AREA_DIFFERS")
                    .arg(drawnArea + m2);
    else
        area += lng("HTML_ZONE_AREA_SAMPLED")
                    .arg(drawnArea + m2, QString::number(drawing.rootPolygon.size()));
    row(edition2025 ? lng("HTML_ZONE_AREA_NRZ")
                    : lng("HTML_ZONE_AREA"),
        area);

    if (edition2025) {
        QString tpz;
        if (drawing.rootCut)
            tpz = lng("HTML_ZONE_TPZ_TRIMMED").arg(drawnArea + m2);
        else if (tpzDiffersFromNrz(drawing))
            tpz = lng("HTML_ZONE_TPZ_SET")
                      .arg(formatOneDecimal(a.tpzRadius), drawnArea + m2);
        else
            tpz = lng("HTML_ZONE_TPZ_SAME");
        row(lng("HTML_ZONE_TPZ"), tpz);
    }

    // The share of the reading's base, and the other one where it differs.
    const ShareBase other =
        a.shareBase == ShareBase::CalculatedZone ? ShareBase::ZoneAsDrawn : ShareBase::CalculatedZone;
    const double otherShare = other == ShareBase::CalculatedZone ? a.shareOfCalculatedZone : a.shareOfZoneAsDrawn;
    QString share = QStringLiteral("<B>") + formatShare(a.lossShare, a.thresholds) + QStringLiteral(" %</B> ")
                    + zoneShareBaseText(drawing, a.shareBase) + QStringLiteral(" (")
                    + lng("HTML_ZONE_SHARE_BASE") + QLatin1Char(')');
    if (a.zoneAsDrawnDiffers && formatShare(otherShare, a.thresholds) != formatShare(a.lossShare, a.thresholds))
        share += QStringLiteral("; ") + shareWithBase(drawing, a, otherShare, other);
    row(lng("HTML_ZONE_SHARE"), share);

    if (a.rule == RootZoneRule::Bs5837 && a.hasHardSurfacing)
        row(lng("HTML_ZONE_HARD_SURFACING"),
            shareWithBase(drawing, a, a.hardSurfacingShare, a.shareBase));

    if (isAs4970(a.rule)) {
        QString srz;
        if (a.structuralRootZoneRadius > 0.0)
            srz = formatOneDecimal(a.structuralRootZoneRadius) + QStringLiteral(" m, ")
                  + (a.reachesStructuralRootZone
                         ? lng("HTML_ZONE_SRZ_REACHED")
                         : lng("HTML_ZONE_SRZ_FREE"));
        else
            srz = lng("HTML_ZONE_SRZ_MISSING");
        row(lng("HTML_ZONE_SRZ"), srz);
    }
    row(lng("HTML_ZONE_READING"), zoneReadingText(drawing, a, tiers));
    lines << QStringLiteral("</TABLE>");
    return lines;
}
