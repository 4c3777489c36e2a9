#include "ZoneReport.h"

#include "ReportFigures.h"

#include "geometry/RootZoneRules.h"
#include "lng/Lng.h"

namespace {

QString lng(const char* key, const char* german)
{
    return getLngText(QString::fromLatin1(key), QString::fromUtf8(german));
}

// A share with its base, e.g. "8,0 % der TPZ wie berechnet".
QString shareWithBase(const TreeGeometry& drawing, const ZoneAssessment& a, double share, ShareBase base)
{
    return formatShare(share, a.thresholds) + QStringLiteral(" % ") + zoneShareBaseText(drawing, base);
}

QString srzShort(const ZoneAssessment& a)
{
    if (a.structuralRootZoneRadius <= 0.0)
        return lng("ZONE_SRZ_UNCHECKED_SHORT", "SRZ nicht geprüft");
    return a.reachesStructuralRootZone ? lng("ZONE_SRZ_REACHED_SHORT", "in der SRZ")
                                       : lng("ZONE_SRZ_FREE_SHORT", "außerhalb der SRZ");
}

QString limitText(double limit)
{
    return formatShare(limit, {});
}

} // namespace

QString zoneRuleName(RootZoneRule rule)
{
    const ZoneRuleInfo& info = zoneRuleInfo(rule);
    return lng(info.nameKey, info.nameText);
}

QString zoneAbbreviation(RootZoneRule rule)
{
    return QLatin1String(zoneRuleInfo(rule).calculatedZone);
}

QString zoneShareBaseText(const TreeGeometry& drawing, ShareBase base)
{
    if (base == ShareBase::CalculatedZone)
        return lng("ZONE_BASE_CALCULATED", "der %1 wie berechnet").arg(zoneAbbreviation(drawing.zoneRule));
    // The zone as it stands: for AS 4970:2025 the TPZ the expert determined.
    const QString zone = QLatin1String(zoneRuleInfo(drawing.zoneRule).drawnZone);
    if (drawing.rootCut)
        return lng("ZONE_BASE_AFTER_BARRIER", "der %1 nach der Barriere").arg(zone);
    if (drawing.zoneRule == RootZoneRule::As4970Of2025)
        return lng("ZONE_BASE_DETERMINED", "der TPZ wie festgelegt");
    return lng("ZONE_BASE_DRAWN", "der %1 wie gezeichnet").arg(zone);
}

QString zoneReadingText(const TreeGeometry& drawing, const ZoneAssessment& a, const ZoneTierLimits& tiers)
{
    const bool edition2025 = a.rule == RootZoneRule::As4970Of2025;
    QString text;
    switch (a.reading) {
    case ZoneReading::NoEncroachment:
        text = lng("ZONE_READING_NONE", "Keine Fläche verloren: kein Eingriff in die %1.")
                   .arg(QLatin1String(zoneRuleInfo(a.rule).drawnZone));
        break;
    case ZoneReading::MinorEncroachment:
        text = edition2025
                   ? lng("ZONE_READING_AS4970_2025_MINOR",
                         "Weniger als %1 % und außerhalb der SRZ: nach AS 4970:2025 ein geringfügiger Eingriff "
                         "(minor encroachment).")
                         .arg(limitText(*tiers.minor))
                   : lng("ZONE_READING_AS4970_MINOR",
                         "Weniger als 10 % der TPZ und außerhalb der SRZ: AS 4970-2009 (3.3.2) beschreibt dies als "
                         "geringfügigen Eingriff (minor encroachment); die verlorene Fläche soll an anderer Stelle, "
                         "an die TPZ angrenzend, ausgeglichen werden.");
        break;
    case ZoneReading::ModerateEncroachment:
        text = lng("ZONE_READING_AS4970_2025_MODERATE",
                   "%1 % oder mehr und weniger als %2 %, außerhalb der SRZ: nach AS 4970:2025 ein mittlerer Eingriff "
                   "(moderate encroachment); eine Untersuchung der Wurzeln wird erwartet.")
                   .arg(limitText(*tiers.minor), limitText(*tiers.moderate));
        break;
    case ZoneReading::MajorEncroachment:
        if (!edition2025)
            text = lng("ZONE_READING_AS4970_MAJOR",
                       "10 % der TPZ oder mehr, oder ein Eingriff in die SRZ: AS 4970-2009 (3.3.3) beschreibt dies als "
                       "erheblichen Eingriff (major encroachment) und verlangt dann den Nachweis, dass der Baum "
                       "lebensfähig bleibt.");
        else if (a.reachesStructuralRootZone)
            text = lng("ZONE_READING_AS4970_2025_MAJOR_SRZ",
                       "Ein Eingriff in die SRZ: nach AS 4970:2025 ein erheblicher Eingriff (major encroachment); "
                       "eine Untersuchung der Wurzeln wird erwartet.");
        else
            text = lng("ZONE_READING_AS4970_2025_MAJOR",
                       "%1 % oder mehr: nach AS 4970:2025 ein erheblicher Eingriff (major encroachment); eine "
                       "Untersuchung der Wurzeln wird erwartet.")
                       .arg(limitText(*tiers.moderate));
        break;
    case ZoneReading::StructuralRootZoneNotChecked:
        if (!edition2025)
            text = lng("ZONE_READING_AS4970_SRZ_UNCHECKED",
                       "Weniger als 10 % der TPZ, doch die SRZ wurde nicht geprüft (der Durchmesser über dem "
                       "Wurzelanlauf fehlt): ein geringfügiger Eingriff nach AS 4970-2009 (3.3.2) setzt voraus, dass "
                       "die SRZ frei bleibt, und ein Eingriff in sie wäre erheblich.");
        else if (a.tierByShare == ZoneReading::MinorEncroachment)
            text = lng("ZONE_READING_AS4970_2025_SRZ_UNCHECKED_MINOR",
                       "Weniger als %1 %, doch die SRZ wurde nicht geprüft (der Durchmesser über dem Wurzelanlauf "
                       "fehlt): geringfügig nach AS 4970:2025 nur, wenn die SRZ frei bleibt; ein Eingriff in sie wäre "
                       "erheblich.")
                       .arg(limitText(*tiers.minor));
        else
            text = lng("ZONE_READING_AS4970_2025_SRZ_UNCHECKED_MODERATE",
                       "%1 % oder mehr und weniger als %2 %, doch die SRZ wurde nicht geprüft (der Durchmesser über "
                       "dem Wurzelanlauf fehlt): mittel nach AS 4970:2025 nur, wenn die SRZ frei bleibt; ein Eingriff "
                       "in sie wäre erheblich.")
                       .arg(limitText(*tiers.minor), limitText(*tiers.moderate));
        break;
    case ZoneReading::TierLimitsNotSet: {
        const QString srz =
            a.structuralRootZoneRadius <= 0.0
                ? lng("ZONE_SRZ_UNCHECKED_LONG", "die SRZ wurde nicht geprüft (der Durchmesser über dem Wurzelanlauf fehlt)")
                : lng("HTML_ZONE_SRZ_FREE", "keine Schadensfläche reicht in die SRZ");
        text = lng("ZONE_READING_AS4970_2025_NO_TIERS",
                   "%1 verloren, %2. Die Grenzen der Stufen (geringfügig, mittel, erheblich) sind in den Optionen "
                   "nicht gesetzt: der Eingriff wird keiner Stufe zugeordnet.")
                   .arg(shareWithBase(drawing, a, a.lossShare, a.shareBase), srz);
        break;
    }
    case ZoneReading::BelowHardSurfacingShare:
        text = lng("ZONE_READING_BS5837_BELOW",
                   "Die neue dauerhafte Versiegelung liegt unter 20 %: für sie nennt BS 5837:2012 (7.4) höchstens "
                   "20 % der unversiegelten Fläche in der RPA.");
        break;
    case ZoneReading::AtOrAboveHardSurfacingShare:
        text = lng("ZONE_READING_BS5837_ABOVE",
                   "Die neue dauerhafte Versiegelung erreicht oder übersteigt 20 %: für sie nennt BS 5837:2012 (7.4) "
                   "höchstens 20 % der unversiegelten Fläche in der RPA.");
        break;
    case ZoneReading::ShareOnly:
        text = lng("ZONE_READING_BS5837_SHARE_ONLY",
                   "Keine Schadensfläche ist als neue dauerhafte Versiegelung bezeichnet: der Anteil der RPA steht "
                   "hier ohne Richtwert der Norm.");
        break;
    case ZoneReading::None:
        return {};
    }
    return text + QLatin1Char(' ')
           + lng("ZONE_READING_INFORMATION", "Die Einordnung ist eine Information für den Sachverständigen, keine "
                                             "Bewertung.");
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
        return standard + QStringLiteral(": ") + lng("ZONE_STATUS_NONE", "kein Eingriff");
    case ZoneReading::MinorEncroachment:
        what = lng("ZONE_STATUS_MINOR", "geringfügiger Eingriff");
        break;
    case ZoneReading::ModerateEncroachment:
        what = lng("ZONE_STATUS_MODERATE", "mittlerer Eingriff");
        break;
    case ZoneReading::MajorEncroachment:
        what = lng("ZONE_STATUS_MAJOR", "erheblicher Eingriff");
        break;
    case ZoneReading::StructuralRootZoneNotChecked:
        what = lng("ZONE_STATUS_SRZ_UNCHECKED", "nicht als geringfügig einzuordnen, SRZ nicht geprüft");
        break;
    case ZoneReading::TierLimitsNotSet:
        what = lng("ZONE_STATUS_NO_TIERS", "Stufengrenzen nicht gesetzt");
        break;
    case ZoneReading::BelowHardSurfacingShare:
        what = lng("ZONE_STATUS_BS5837_BELOW", "neue Versiegelung unter den 20 % in der RPA");
        break;
    case ZoneReading::AtOrAboveHardSurfacingShare:
        what = lng("ZONE_STATUS_BS5837_ABOVE", "neue Versiegelung erreicht oder übersteigt die 20 % in der RPA");
        break;
    case ZoneReading::ShareOnly:
        what = lng("ZONE_STATUS_SHARE_ONLY", "verloren");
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
                 + lng("HTML_ZONE_CAPTION", "Schutzzone nach Norm") + QStringLiteral("</B></TD></TR>");
    row(lng("HTML_ZONE_RULE", "Regel:"), zoneRuleName(a.rule));
    row(lng("HTML_ZONE_STEM", "Stammdurchmesser nach der Norm:"),
        formatNoDecimals(a.stemDiameter * 100.0) + QStringLiteral(" cm"));
    row(edition2025 ? lng("HTML_ZONE_RADIUS_NRZ", "Radius der NRZ nach der Norm:")
                    : lng("HTML_ZONE_RADIUS", "Radius nach der Norm:"),
        formatOneDecimal(a.zoneRadius) + QStringLiteral(" m"));

    // The circle's area, and what the rootable area above is beside it.
    const QString drawnArea = formatOneDecimal(a.zoneArea);
    QString area = formatOneDecimal(a.standardArea) + m2 + QStringLiteral(" ");
    if (a.zoneAsDrawnDiffers)
        area += lng("HTML_ZONE_AREA_DIFFERS",
                    "(der Kreis der Norm; die durchwurzelbare Fläche oben, %1, ist die Zone, wie sie "
                    "gezeichnet ist)")
                    .arg(drawnArea + m2);
    else
        area += lng("HTML_ZONE_AREA_SAMPLED",
                    "(der Kreis der Norm; die durchwurzelbare Fläche oben, %1, ist derselbe Kreis als Vieleck "
                    "aus %2 Punkten)")
                    .arg(drawnArea + m2, QString::number(drawing.rootPolygon.size()));
    row(edition2025 ? lng("HTML_ZONE_AREA_NRZ", "Fläche der NRZ nach der Norm:")
                    : lng("HTML_ZONE_AREA", "Fläche nach der Norm:"),
        area);

    if (edition2025) {
        QString tpz;
        if (drawing.rootCut)
            tpz = lng("HTML_ZONE_TPZ_TRIMMED", "mit dem Wurzelwerkzeug festgelegt, %1").arg(drawnArea + m2);
        else if (tpzDiffersFromNrz(drawing))
            tpz = lng("HTML_ZONE_TPZ_SET", "Radius %1 m, vom Sachverständigen festgelegt, %2")
                      .arg(formatOneDecimal(a.tpzRadius), drawnArea + m2);
        else
            tpz = lng("HTML_ZONE_TPZ_SAME", "gleich der NRZ (vom Sachverständigen nicht geändert)");
        row(lng("HTML_ZONE_TPZ", "Baumschutzzone (TPZ):"), tpz);
    }

    // The share of the reading's base, and the other one where it differs.
    const ShareBase other =
        a.shareBase == ShareBase::CalculatedZone ? ShareBase::ZoneAsDrawn : ShareBase::CalculatedZone;
    const double otherShare = other == ShareBase::CalculatedZone ? a.shareOfCalculatedZone : a.shareOfZoneAsDrawn;
    QString share = QStringLiteral("<B>") + formatShare(a.lossShare, a.thresholds) + QStringLiteral(" %</B> ")
                    + zoneShareBaseText(drawing, a.shareBase) + QStringLiteral(" (")
                    + lng("HTML_ZONE_SHARE_BASE", "Bezug der Einordnung") + QLatin1Char(')');
    if (a.zoneAsDrawnDiffers && formatShare(otherShare, a.thresholds) != formatShare(a.lossShare, a.thresholds))
        share += QStringLiteral("; ") + shareWithBase(drawing, a, otherShare, other);
    row(lng("HTML_ZONE_SHARE", "Anteil der Zone verloren:"), share);

    if (a.rule == RootZoneRule::Bs5837 && a.hasHardSurfacing)
        row(lng("HTML_ZONE_HARD_SURFACING", "Davon neue dauerhafte Versiegelung:"),
            shareWithBase(drawing, a, a.hardSurfacingShare, a.shareBase));

    if (isAs4970(a.rule)) {
        QString srz;
        if (a.structuralRootZoneRadius > 0.0)
            srz = formatOneDecimal(a.structuralRootZoneRadius) + QStringLiteral(" m, ")
                  + (a.reachesStructuralRootZone
                         ? lng("HTML_ZONE_SRZ_REACHED", "Schadensflächen reichen in die SRZ")
                         : lng("HTML_ZONE_SRZ_FREE", "keine Schadensfläche reicht in die SRZ"));
        else
            srz = lng("HTML_ZONE_SRZ_MISSING",
                      "nicht bestimmt, der Durchmesser über dem Wurzelanlauf fehlt: die SRZ wurde nicht geprüft");
        row(lng("HTML_ZONE_SRZ", "Strukturwurzelzone (SRZ):"), srz);
    }
    row(lng("HTML_ZONE_READING", "Einordnung nach der Norm:"), zoneReadingText(drawing, a, tiers));
    lines << QStringLiteral("</TABLE>");
    return lines;
}
