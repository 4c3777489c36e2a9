// The plan at scale and the CAD and GIS export without the main window:
// figures the report refuses are refused before any dialog, and the export
// never proposes nor writes the drawing file itself (the writer here a
// stand-in for the export module that records what it is asked to write).

#include "ui/ExportController.h"

#include "ModalDialogs.h"

#include "document/Document.h"
#include "export/GisExport.h"
#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "ui/ExportDialog.h"
#include "ui/SheetDialog.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QStringList& writtenByStandIn()
{
    static QStringList files;
    return files;
}

const GisExportFunctions kStandInModule = {
    [](const GisData&, GisFormat, const QString& fileName, QString*) {
        writtenByStandIn() << fileName;
        return true;
    },
    [](int, QString*) { return CrsCheck::ProjectedInMetres; },
};

class ExportControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCurrentLanguage(QStringLiteral("DE"));
        reloadLanguageTable();
        ASSERT_TRUE(m_temp.isValid());
        m_window.resize(400, 300);
        m_window.show();
        QAction* exit = m_fileMenu.addAction(QStringLiteral("Beenden"));
        m_controller = std::make_unique<ExportController>(m_document, m_settings, m_picture, &m_window, &m_fileMenu, exit);
        m_controller->localize();
        m_controller->setFileDialogRunner([this](QFileDialog& dialog) {
            m_proposed << dialog.selectedFiles().value(0);
            return m_chosenFile;
        });
        writtenByStandIn().clear();
        registerGisExport(&kStandInModule);
    }

    void TearDown() override { registerGisExport(nullptr); }

    // A copy of a test drawing under name, opened and shown.
    QString openCopy(const QString& source, const QString& name)
    {
        const QString file = m_temp.filePath(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/") + source, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(m_document.open(file).ok);
        m_picture = QImage(10, 10, QImage::Format_RGB32);
        return file;
    }

    QTemporaryDir m_temp;
    Document m_document;
    AppSettings m_settings;
    QImage m_picture;
    QWidget m_window;
    QMenu m_fileMenu;
    std::unique_ptr<ExportController> m_controller;
    QStringList m_proposed;   // what the file dialogs proposed, in order
    QString m_chosenFile;     // the file dialogs' answer; empty cancels them
};

TEST_F(ExportControllerTest, FiguresTheReportRefusesAreRefusedBeforeAnyDialog)
{
    openCopy(QStringLiteral("model/overlapping-areas.qlf"), QStringLiteral("overlapping.qlf"));
    QStringList messages;
    ModalWatcher<QMessageBox> boxes([&](QMessageBox* box) {
        messages << box->text();
        box->done(QMessageBox::Ok);
    });
    ModalWatcher<SheetDialog> plans([](SheetDialog* dialog) { dialog->reject(); });
    ModalWatcher<ExportDialog> exports([](ExportDialog* dialog) { dialog->reject(); });
    m_controller->makePlan();
    m_controller->exportForCadAndGis();
    ASSERT_EQ(messages.size(), 2);
    for (const QString& message : messages)
        EXPECT_TRUE(message.contains(QStringLiteral("überschneiden sich"))) << message.toStdString();
    EXPECT_EQ(plans.count() + exports.count(), 0);
    EXPECT_TRUE(m_proposed.isEmpty());
    EXPECT_TRUE(writtenByStandIn().isEmpty());
}

// A drawing named like its export (tree.dxf): another name is proposed, and
// the drawing file chosen all the same is refused with its bytes kept.
TEST_F(ExportControllerTest, ExportNeverGoesOverTheDrawingItself)
{
    const QString drawingFile = openCopy(QStringLiteral("ui/known.qlf"), QStringLiteral("tree.dxf"));
    QFile original(drawingFile);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    ModalWatcher<ExportDialog> exports([](ExportDialog* dialog) {
        dialog->setFormat(GisFormat::Dxf);
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    QStringList messages;
    ModalWatcher<QMessageBox> boxes([&](QMessageBox* box) {
        messages << box->text();
        box->done(QMessageBox::Ok);
    });
    QSignalSpy wrote(m_controller.get(), &ExportController::wrote);

    m_chosenFile = drawingFile;
    m_controller->exportForCadAndGis();
    ASSERT_EQ(m_proposed.size(), 1);
    EXPECT_EQ(m_proposed[0], m_temp.filePath(QStringLiteral("tree (1).dxf")));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(writtenByStandIn().isEmpty());
    EXPECT_EQ(wrote.count(), 0);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), bytes);

    m_chosenFile = m_proposed[0];
    m_controller->exportForCadAndGis();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(writtenByStandIn(), QStringList{m_chosenFile});
    ASSERT_EQ(wrote.count(), 1);
    EXPECT_EQ(wrote.first().first().toString(), m_chosenFile);
    EXPECT_EQ(exports.count(), 2);
}

}  // namespace
