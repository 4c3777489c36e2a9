// The file commands without the main window: the question before a changed
// drawing is dropped (Save, Discard, Cancel, a save that does not happen),
// the name Save As proposes, New and the tree data held back by a refused
// picture, and a recent drawing that is gone.

#include "ui/FileController.h"

#include "ModalDialogs.h"

#include "document/Document.h"
#include "lng/Lng.h"
#include "ui/TreeDataDialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FileControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCurrentLanguage(QStringLiteral("DE"));
        reloadLanguageTable();
        ASSERT_TRUE(m_temp.isValid());
        m_store = std::make_unique<QSettings>(m_temp.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        m_window.resize(400, 300);
        m_window.show();
        FileController::Host host;
        host.drawingShown = [this] { return m_shown; };
        host.pictureAllowedFor = [this](const TreeDrawing&) { return m_pictureAllowed; };
        host.repaint = [this] { ++m_repaints; };
        host.discardLine = [this] { ++m_linesDiscarded; };
        host.enableViewMenu = [this] { m_viewMenuEnabled = true; };
        host.fitAreaSize = [] { return QSize(800, 600); };
        m_controller = std::make_unique<FileController>(m_document, *m_store, &m_window, &m_fileMenu, &m_editMenu,
                                                        std::move(host));
        m_controller->localize();
        m_controller->setSaveChangesQuestion([this](const QString& text) {
            m_questions << text;
            return m_answer;
        });
        m_controller->setFileDialogRunner([this](QFileDialog& dialog) {
            m_proposed = dialog.selectedFiles().value(0);
            return m_chosenFile;
        });
    }

    // A copy of known.qlf under name, opened.
    QString openCopy(const QString& name)
    {
        const QString file = m_temp.filePath(name);
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(m_controller->openDrawing(file));
        m_shown = true;
        return file;
    }

    QAction* action(const char* name) const { return m_window.findChild<QAction*>(QLatin1String(name)); }

    QTemporaryDir m_temp;
    std::unique_ptr<QSettings> m_store;
    Document m_document;
    QWidget m_window;
    QMenu m_fileMenu;
    QMenu m_editMenu;
    std::unique_ptr<FileController> m_controller;
    bool m_shown = false;
    bool m_pictureAllowed = true;
    int m_repaints = 0;
    int m_linesDiscarded = 0;
    bool m_viewMenuEnabled = false;
    QStringList m_questions;
    QMessageBox::StandardButton m_answer = QMessageBox::Cancel;
    QString m_proposed;      // the file the last file dialog proposed
    QString m_chosenFile;    // the last file dialog's answer; empty cancels it
};

// A changed drawing: Save writes it (with the dialog when it has no file),
// Discard drops it, Cancel and a save that does not happen keep it; the
// question names the drawing, also one named like its report.
TEST_F(FileControllerTest, ChangedDrawingIsSavedDroppedOrKeptAsAnswered)
{
    struct Case {
        const char* name;
        const char* drawingFile;   // nullptr: a new drawing without a file
        QMessageBox::StandardButton answer;
        const char* saveName;      // the save dialog's answer; nullptr cancels it
        bool proceeds;
        bool saved;
        int errors;
    };
    const Case cases[] = {
        {"save", "known.qlf", QMessageBox::Save, nullptr, true, true, 0},
        {"discard", "known.qlf", QMessageBox::Discard, nullptr, true, false, 0},
        {"cancel", "known.qlf", QMessageBox::Cancel, nullptr, false, false, 0},
        {"named like its report", "tree.html", QMessageBox::Save, nullptr, true, true, 0},
        {"new drawing, save names it", nullptr, QMessageBox::Save, "named.qlf", true, true, 0},
        {"new drawing, save dialog cancelled", nullptr, QMessageBox::Save, nullptr, false, false, 0},
        {"new drawing, save fails", nullptr, QMessageBox::Save, "missing/named.qlf", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_document.close();
        m_questions.clear();
        openCopy(QString::fromLatin1(c.drawingFile ? c.drawingFile : "known.qlf"));
        if (!c.drawingFile)
            m_document.newDrawing(m_document.drawing());
        TreeDrawing remarked = m_document.drawing();
        remarked.comment = QStringLiteral("Wurzeln freigelegt");
        m_document.changeTreeData(remarked);
        ASSERT_TRUE(m_document.isModified());
        m_answer = c.answer;
        m_chosenFile = c.saveName ? m_temp.filePath(QString::fromLatin1(c.saveName)) : QString();
        m_proposed.clear();
        ModalWatcher<QMessageBox> errors([](QMessageBox* box) { box->done(QMessageBox::Ok); });

        EXPECT_EQ(m_controller->confirmDropChanges(), c.proceeds);
        ASSERT_EQ(m_questions.size(), 1);
        EXPECT_TRUE(m_questions[0].contains(QString::fromLatin1(c.drawingFile ? c.drawingFile : "Unbenannt")))
            << m_questions[0].toStdString();
        EXPECT_EQ(m_document.isModified(), !c.saved);
        EXPECT_EQ(!m_proposed.isEmpty(), !c.drawingFile && c.answer == QMessageBox::Save) << "the dialog only without a file";
        if (c.saveName) {
            EXPECT_EQ(QFileInfo::exists(m_chosenFile), c.saved);
        }
        EXPECT_EQ(errors.count(), c.errors);
    }

    // Unchanged, nothing is asked.
    m_document.close();
    openCopy(QStringLiteral("known.qlf"));
    m_questions.clear();
    EXPECT_TRUE(m_controller->confirmDropChanges());
    EXPECT_TRUE(m_questions.isEmpty());
}

// Save As starts from the drawing's own name beside it; a new drawing is
// offered a name from its tree in the home folder. Cancelled, nothing
// changes; nothing is asked while no drawing is shown.
TEST_F(FileControllerTest, SaveAsProposesTheDrawingsNameOrOneFromItsTree)
{
    EXPECT_FALSE(m_controller->saveAs());
    EXPECT_TRUE(m_proposed.isEmpty());
    emit m_fileMenu.aboutToShow();
    EXPECT_FALSE(action("saveAction")->isEnabled());
    EXPECT_FALSE(action("saveAsAction")->isEnabled());

    const QString known = openCopy(QStringLiteral("known.qlf"));
    emit m_fileMenu.aboutToShow();
    EXPECT_TRUE(action("saveAsAction")->isEnabled());
    EXPECT_FALSE(m_controller->saveAs());
    EXPECT_EQ(m_proposed, known);
    EXPECT_EQ(m_document.fileName(), known);

    const QString other = m_temp.filePath(QStringLiteral("other.qlf"));
    m_chosenFile = other;
    EXPECT_TRUE(m_controller->saveAs());
    EXPECT_EQ(m_document.fileName(), other);
    EXPECT_EQ(m_controller->recentFiles().value(0), other);

    TreeDrawing tree = m_document.drawing();
    tree.nameLocal = QStringLiteral("Stieleiche");
    tree.number = QStringLiteral("12");
    m_document.newDrawing(tree);
    m_chosenFile.clear();
    EXPECT_FALSE(m_controller->save());
    EXPECT_EQ(m_proposed, QDir::home().filePath(QStringLiteral("Stieleiche 12.qlf")));
}

// New and the tree data command take the dialog's tree data only when
// their picture may be made; a refused one keeps the drawing as it was.
TEST_F(FileControllerTest, RefusedPictureKeepsTheDrawingAsItWas)
{
    const QString known = openCopy(QStringLiteral("known.qlf"));
    EXPECT_TRUE(m_viewMenuEnabled);
    EXPECT_TRUE(action("treeDataAction")->isEnabled());
    const double radius = m_document.drawing().radiusX1;
    auto confirmRadius = [](const char* radius) {
        onNextModal<TreeDataDialog>([radius](TreeDataDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("radiusX1Edit"));
            edit->selectAll();
            QTest::keyClicks(edit, QLatin1String(radius));
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
    };
    // An unchanged drawing is asked about once more before New.
    ModalWatcher<QMessageBox> reallyNew([](QMessageBox* box) { box->done(QMessageBox::Yes); });

    m_pictureAllowed = false;
    confirmRadius("3");
    m_controller->newDrawing();
    EXPECT_EQ(reallyNew.count(), 1);
    EXPECT_EQ(m_document.fileName(), known) << "the open drawing and its file stay";
    EXPECT_EQ(m_document.drawing().radiusX1, radius);

    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "refused");
        m_pictureAllowed = allowed;
        const int repaints = m_repaints;
        confirmRadius("7");
        m_controller->editTreeData();
        EXPECT_EQ(m_document.drawing().radiusX1, allowed ? 7.0 : radius);
        EXPECT_EQ(m_repaints, repaints + (allowed ? 0 : 1));
    }

    // Changed now: the save question instead, answered Discard.
    m_answer = QMessageBox::Discard;
    m_pictureAllowed = true;
    const int discarded = m_linesDiscarded;
    confirmRadius("3");
    m_controller->newDrawing();
    EXPECT_EQ(m_questions.size(), 1);
    EXPECT_EQ(reallyNew.count(), 1);
    EXPECT_TRUE(m_document.fileName().isEmpty());
    EXPECT_EQ(m_linesDiscarded, discarded + 1);
}

// A recent drawing that is gone leaves the list when chosen; one that is
// there but cannot be opened stays for later.
TEST_F(FileControllerTest, RecentDrawingThatIsGoneLeavesTheList)
{
    const QString known = openCopy(QStringLiteral("known.qlf"));
    const QString gone = m_temp.filePath(QStringLiteral("gone.qlf"));
    const QString folder = m_temp.filePath(QStringLiteral("folder.qlf"));
    ASSERT_TRUE(m_controller->saveDrawingTo(gone));
    ASSERT_TRUE(m_controller->saveDrawingTo(folder));
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir(m_temp.path()).mkdir(QStringLiteral("folder.qlf")));
    ASSERT_EQ(m_controller->recentFiles(), (QStringList{folder, gone, known}));

    auto* recentMenu = m_window.findChild<QMenu*>(QStringLiteral("recentMenu"));
    ASSERT_NE(recentMenu, nullptr);
    ModalWatcher<QMessageBox> errors([](QMessageBox* box) { box->done(QMessageBox::Ok); });
    recentMenu->actions().at(1)->trigger();   // gone.qlf
    recentMenu->actions().at(0)->trigger();   // folder.qlf
    EXPECT_EQ(errors.count(), 2);
    EXPECT_EQ(m_controller->recentFiles(), (QStringList{folder, known}));
    EXPECT_EQ(m_document.fileName(), folder) << "the drawing stays open under the name it was saved as";
}

}  // namespace
