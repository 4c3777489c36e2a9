// MainWindow: the live figures in the status bar and the typed vertices of
// the tool bar's point entry.
//
// The figures are the report's: rootable area, root loss in m² and its
// share, with the report's formatter and decimal separator, as the document
// computes them. While the pointer sits where a press would complete a
// damage line, the loss that completion would leave follows it; the
// document computes it with the real cut and containment rules on cached
// data (see the editing benchmark for its cost per pointer move).

#include "MainWindow.h"

#include "PictureWidget.h"
#include "PointEntry.h"

#include <QScrollArea>

#include "document/Document.h"
#include "geometry/ScreenMapping.h"
#include "lng/Lng.h"
#include "lng/Messages.h"
#include "model/DrawingFile.h"
#include "report/ReportFigures.h"
#include "report/ZoneReport.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>
#include <QToolBar>

namespace {

const QKeySequence kKeysPointEntry(Qt::CTRL | Qt::Key_L);

// "12,3 m² (10,9 %)"
QString lossText(double loss, double share)
{
    return formatOneDecimal(loss) + QStringLiteral(" m² (") + formatOneDecimal(share) + QStringLiteral(" %)");
}

}  // namespace

void MainWindow::buildPointEntry()
{
    m_pointEntry = new PointEntry(this);
    m_toolBar->addWidget(m_pointEntry);
    connect(m_pointEntry, &PointEntry::pointEntered, this, &MainWindow::enterTypedPoint);

    // The keyboard's way into the entry, also from one field back to X.
    m_pointEntry->setFocusKeys(kKeysPointEntry);
    auto* shortcut = new QShortcut(kKeysPointEntry, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (m_pointEntry->isEntryEnabled())
            m_pointEntry->focusEntry();
    });
}

void MainWindow::updatePointEntry()
{
    m_pointEntry->setEntryEnabled(!m_picture.isNull() && !m_pictureWidget->isHidden()
                                  && m_editor.editMode != EditMode::None);
}

void MainWindow::updateLiveFigures()
{
    m_figuresText.clear();
    m_figuresWarning.clear();
    if (!m_picture.isNull()) {
        const ReportFigures& figures = m_document.figures();
        m_figuresText = getLngText(QStringLiteral("MAINFORM_STATUSBAR_ROOTAREA"))
                        + QLatin1Char(' ') + formatOneDecimal(figures.rootArea) + QStringLiteral(" m²   ")
                        + getLngText(QStringLiteral("MAINFORM_STATUSBAR_LOSS")) + QLatin1Char(' ')
                        + lossText(figures.rootLoss, figures.rootLossShare);
        // The reading of a standard's zone (BS 5837, AS 4970).
        if (const QString reading = zoneStatusText(drawing(), m_settings.as4970Of2025Tiers); !reading.isEmpty())
            m_figuresText += QStringLiteral("   ") + reading;
        // Damage areas that overlap or reach outside the root zone make the
        // figures impossible: marked, and the tool tip says why.
        if (const DamageAreaCheck& check = m_document.damageAreaCheck(); !check.ok()) {
            m_figuresText = QStringLiteral("\u26A0 ") + m_figuresText;
            m_figuresWarning = damageAreasMessage(check);
        }
        // So do tree data that cannot be used (a hand-edited file).
        if (const QString refusal = unusableTreeDataRefusal(drawing()); !refusal.isEmpty()) {
            if (m_figuresWarning.isEmpty())
                m_figuresText = QStringLiteral("\u26A0 ") + m_figuresText;
            else
                m_figuresWarning += QStringLiteral("\n\n");
            m_figuresWarning += refusal;
        }
    }
    QPalette palette = m_figuresLabel->palette();
    palette.setColor(QPalette::WindowText, m_figuresWarning.isEmpty() ? this->palette().color(QPalette::WindowText)
                                                                      : QColor(Qt::red));
    m_figuresLabel->setPalette(palette);
    showLiveFigures();
}

void MainWindow::showLiveFigures()
{
    QString text = m_figuresText;
    PolygonF line;
    if (!m_picture.isNull() && m_editor.completionAtPointer(drawing(), line)) {
        const double loss = m_document.candidateLoss(line);
        text += QStringLiteral("   → ")
                + getLngText(QStringLiteral("MAINFORM_STATUSBAR_PREVIEW"))
                + QLatin1Char(' ') + lossText(loss, rootLossShare(loss, m_document.figures().rootArea));
    }
    if (m_figuresLabel->text() != text) {
        m_figuresLabel->setText(text);
        // The whole text also where a narrow window cuts it off.
        m_figuresLabel->setToolTip(m_figuresWarning.isEmpty() ? text
                                                              : text + QStringLiteral("\n\n") + m_figuresWarning);
    }
}

void MainWindow::carryOutLine(const CompletedLine& line)
{
    const LineCutResult result = line.mode == EditMode::RootZone
                                     ? m_document.trimRootZone(line.line, line.keepArea, traceSink())
                                     : m_document.cutDamageArea(line.line, traceSink());
    if (result.cutFailed)
        QApplication::beep();
    // The document has repainted the scene; the line's handles go.
    syncLineHandles();
    if (line.mode == EditMode::RootZone && line.keepArea && !result.cutFailed) {
        // A standard's zone grown beyond its circle gets a picture that
        // holds it.
        if (drawing().zoneRule != RootZoneRule::CrownMargin && rebuildPicture())
            paintScene();
        // What the expert has to judge: an area the barriers leave no room
        // for, and a kept area that reaches far along a gap.
        QStringList notes;
        if (!result.areaKept)
            notes << areaNotKeptMessage() + QLatin1Char(' ') + areaShortfallMessage(result.keptArea.shortfall);
        if (result.keptArea.reachesFar())
            notes << areaReachesFarMessage(result.keptArea.reach, result.keptArea.ruleReach);
        if (!notes.isEmpty()) {
            resetPointer();
            QMessageBox::warning(this, applicationTitle(), notes.join(QStringLiteral("\n\n")));
        }
    }
}

void MainWindow::enterTypedPoint(PointF point)
{
    if (m_picture.isNull() || m_pictureWidget->isHidden())
        return;
    const PointerEditor::EntryResult entry = m_editor.enterPoint(drawing(), point);
    if (entry.completed)
        carryOutLine(*entry.completed);
    if (!entry.added) {
        // A click there would have shown the no-entry pointer; the keyboard
        // gets a beep, the fields turn red and the status bar names the rule,
        // and the text stays for correcting.
        const QString reason = pointRefusalMessage(entry.refusal);
        m_pointEntry->markRefused(reason);
        showRefusal(reason);
        QApplication::beep();
        return;
    }
    showRefusal(QString());
    // The point is set: the keyboard goes back to the drawing, as after a
    // click (Enter completes the line, Escape drops it); Ctrl+L brings the
    // caret back for the next point.
    const bool typedHere = m_pointEntry->hasEntryFocus();
    m_pointEntry->clearEntry();
    if (typedHere)
        m_pictureScrollArea->setFocus(Qt::OtherFocusReason);
    if (!entry.completed)
        syncLineHandles();
    // The pending segment now starts at the new vertex: judge the pointer
    // again where it is.
    if (pointerOverPicture()) {
        const PointF pointer = screenToWorld(pictureMapping(), m_editor.lastMousePoint);
        const PointerEditor::MoveResult moved = m_editor.mouseMove(drawing(), m_settings, pointer, false);
        showPointerPosition(moved);
        applyCursor(moved.cursor);
    }
    showLiveFigures();
}
