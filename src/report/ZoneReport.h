#pragma once
// The zone rule's part of the results: the added section of the report and
// the reading for the status bar. Both exist only for the standards; a
// drawing of the default rule (crown and margin) gets no section and no
// reading, so its report stays as it always was.
//
// Texts come from the language table in the current language, numbers carry
// the user's decimal separator. Every share names its base (the zone as
// calculated, or as it stands after a barrier), and a share beside a limit
// is never rounded onto it (formatShare). The wording is information for
// the expert: it names the case the standard describes, not a verdict, and
// says what was not checked.

#include "geometry/RootZoneAssessment.h"
#include "model/TreeDrawing.h"

#include <QString>
#include <QStringList>

// The rule's name as the tree data dialog lists it, e.g. "BS 5837:2012,
// Wurzelschutzfläche (RPA)".
QString zoneRuleName(RootZoneRule rule);

// The abbreviation of the rule's calculated zone: "RPA", "TPZ" or "NRZ";
// empty for the default rule.
QString zoneAbbreviation(RootZoneRule rule);

// The base of the reading's share in words, e.g. "der TPZ wie berechnet" or
// "der TPZ nach der Barriere".
QString zoneShareBaseText(const TreeGeometry& drawing, ShareBase base);

// The standard's reading of the drawing's assessment (made with the same
// tier limits) in a sentence, closed by the note that it is information for
// the expert; empty for ZoneReading::None.
QString zoneReadingText(const TreeGeometry& drawing, const ZoneAssessment& assessment,
                        const ZoneTierLimits& tiers = {});

// The reading in a few words for the status bar, e.g. "AS 4970: minor
// encroachment (8.0 % of the TPZ as calculated, outside the SRZ)"; empty for
// the default rule. The window shows it after the live figures (rootable
// area and loss), and recomputes it whenever it recomputes those.
QString zoneStatusText(const TreeDrawing& drawing, const ZoneTierLimits& tiers = {});

// The report's added section for the drawing's rule: a table with the rule,
// the stem diameter and the radius and area by the standard, the share of the
// zone lost with its base, for AS 4970 the structural root zone (and for the
// 2025 edition the TPZ beside the NRZ), and the reading. Empty for the
// default rule.
QStringList zoneReportLines(const TreeDrawing& drawing, const ZoneTierLimits& tiers = {});
