// The outline window with the IDE's preview pages: a memory map's preview is the register
// datasheet, kept on the register of the caret's row; a C source's preview documents its
// "!"-commented declarations from the editor's unsaved text; a DocGen document is rendered with
// its outline in the structure list.
#include "ide/language/gui/DocumentPreviewPages.h"

#include "core/FilePath.h"
#include "ide/editor/CodeEdit.h"
#include "ide/help/gui/windows/HelpBrowser.h"
#include "ide/language/gui/DatasheetPane.h"
#include "ide/language/gui/OutlineWindow.h"
#include "ide/language/gui/XMLOutline.h"
#include "ide/language/gui/tests/LanguageGuiTestApp.h"

#include <QFile>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

class DocumentPreviewPagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        languageGuiTestApp();
        host = std::make_unique<QWidget>();
        host->resize(500, 400);
        window = new OutlineWindow(QStringLiteral("Code O&utline"), QPixmap(), QStringLiteral("OutlineWindow"),
                                   host.get(), QStringLiteral("$ide_outline_window"));
        auto made = std::make_unique<DocumentPreviewPages>();
        pages = made.get();
        window->setPreviewPages(std::move(made));
        window->resize(500, 400);
        host->show();
        ASSERT_TRUE(directory.isValid());
    }

    CodeEdit *open(const QString &name, const QByteArray &text)
    {
        const QString path = directory.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        auto *editor = new CodeEdit(host.get());
        EXPECT_TRUE(editor->load(FilePath(path)));
        return editor;
    }
    XMLOutlineListViewItem *registerRow(const QString &name)
    {
        for (QTreeWidgetItemIterator it(window->structureList()); *it; ++it)
            if (auto *row = dynamic_cast<XMLOutlineListViewItem *>(*it);
                row && row->kind() == XMLOutlineListViewItem::Element && row->mapName == name)
                return row;
        return nullptr;
    }

    QTemporaryDir directory;
    std::unique_ptr<QWidget> host;
    OutlineWindow *window = nullptr;
    DocumentPreviewPages *pages = nullptr;
};

// A register with fields, uncovered bits between them and a read-only field, inside a group,
// beside elements that are not registers.
const char *const kMap = "<!DOCTYPE Board_Memory_Definition_File>\n"           // 0
                         "<Root name=\"Chip\">\n"                               // 1
                         "  <MemorySegment name=\"RAM\" start=\"0x200\" size=\"0x800\"/>\n" // 2
                         "  <RegisterGroup name=\"Timer\" start=\"0x160\">\n"  // 3
                         "    <Register name=\"TACTL\" start=\"+0x0\" size=\"2\">\n" // 4
                         "      <BitField name=\"TASSEL\" start=\"8\" size=\"2\"/>\n" // 5
                         "      <BitField name=\"MC\" start=\"4\" size=\"2\"/>\n"   // 6
                         "      <BitField name=\"TAIFG\" start=\"0\" size=\"1\" access=\"ReadOnly\"/>\n" // 7
                         "    </Register>\n"                                    // 8
                         "    <Register name=\"TAR\" start=\"+0x10\" size=\"2\" access=\"ReadOnly\"/>\n" // 9
                         "  </RegisterGroup>\n"                                 // 10
                         "  <Vector name=\"BIT0\" start=\"0x0001\"/>\n"         // 11
                         "  <Register name=\"P1IN\" start=\"0x20\" size=\"1\">\n" // 12
                         "    <BitField name=\"P1IN0\" start=\"0\" size=\"1\"/>\n" // 13
                         "  </Register>\n"                                      // 14
                         "</Root>\n";

TEST_F(DocumentPreviewPagesTest, AMemoryMapsPreviewIsItsDatasheetKeptOnTheCaretsRegister)
{
    CodeEdit *editor = open(QStringLiteral("chip.xml"), kMap);
    window->setEditor(editor);
    DatasheetPane *pane = pages->datasheet();
    ASSERT_TRUE(pane);
    EXPECT_EQ(window->currentPreview(), pane);
    EXPECT_GE(window->pages()->indexOf(pane), 0);
    EXPECT_EQ(pane->registerText(), QStringLiteral("TACTL (16 bits): TASSEL 9-8, MC 5-4, TAIFG 0\n"
                                                   "TAR (16 bits)\n"
                                                   "P1IN (8 bits): P1IN0 0"));
    ASSERT_EQ(pane->diagrams().size(), 3u);
    EXPECT_TRUE(pane->diagrams()[1].showsAccessMark());
    // Each register row knows where its diagram stands.
    for (std::size_t i = 0; i < 3; ++i) {
        XMLOutlineListViewItem *row = registerRow(pane->diagrams()[i].name);
        ASSERT_TRUE(row) << i;
        EXPECT_EQ(row->diagramTop, pane->diagrams()[i].top) << i;
    }

    // Chosen, the preview page shows the datasheet; the caret on a field's line (its row or the
    // nearest row above) scrolls its register's title 10 pixels below the top.
    window->viewPreviewToggled(true);
    EXPECT_EQ(window->pages()->currentWidget(), pane);
    pane->resize(400, 120);
    const struct {
        int line;
        int diagram;
    } carets[] = {{13, 2}, {6, 0}, {9, 1}, {8, 0}};
    for (const auto &caret : carets) {
        editor->gotoLine(caret.line + 1, 1);
        window->syncStructure();
        EXPECT_EQ(pane->contentsY(),
                  std::clamp(pane->diagrams()[std::size_t(caret.diagram)].top - 10, 0, pane->verticalScrollBar()->maximum()))
            << caret.line;
    }
    // A row outside every register leaves the view where it is.
    const int before = pane->contentsY();
    editor->gotoLine(12, 1);
    window->syncStructure();
    EXPECT_EQ(pane->contentsY(), before);

    // A plain XML file afterwards: the datasheet is emptied and the viewer is the preview again.
    CodeEdit *plain = open(QStringLiteral("plain.xml"), "<Root><Register name=\"R\" size=\"1\"/></Root>\n");
    window->setEditor(plain);
    EXPECT_TRUE(pane->diagrams().empty());
    EXPECT_EQ(window->currentPreview(), static_cast<QWidget *>(window->previewViewer()));
    EXPECT_EQ(window->pages()->currentWidget(), static_cast<QWidget *>(window->previewViewer()));
}

// A memory map that cannot be read says so on its page instead of showing an empty one; the
// next readable map shows its registers again.
TEST_F(DocumentPreviewPagesTest, AnUnreadableMemoryMapSaysWhatIsWrong)
{
    const struct {
        const char *text;
        const char *problem;
    } broken[] = {
        {"<!DOCTYPE Board_Memory_Definition_File>\n<Root>\n<Register name=\"CTL\" size=\"2\"/>\n", "not closed"},
        {"<!DOCTYPE Board_Memory_Definition_File>\n<Root>\n<RegisterGroup>\n<Register name=\"CTL\" size=\"2\"/>\n",
         "not closed"},
    };
    for (const auto &entry : broken) {
        CodeEdit *editor = open(QStringLiteral("broken.xml"), entry.text);
        window->viewPreviewToggled(true);
        window->setEditor(editor);
        window->refresh();
        EXPECT_EQ(window->currentPreview(), pages->datasheet()) << entry.text;
        ASSERT_TRUE(pages->datasheet());
        EXPECT_TRUE(pages->datasheet()->problem().startsWith(QStringLiteral("The memory map cannot be read")))
            << pages->datasheet()->problem().toStdString();
        EXPECT_TRUE(pages->datasheet()->problem().contains(QLatin1String(entry.problem)))
            << pages->datasheet()->problem().toStdString();
        EXPECT_TRUE(pages->datasheet()->diagrams().empty());
        delete editor;
    }
    CodeEdit *good = open(QStringLiteral("good.xml"), "<!DOCTYPE Board_Memory_Definition_File>\n<Root>\n"
                                                      "<Register name=\"CTL\" size=\"1\"/>\n</Root>\n");
    window->setEditor(good);
    EXPECT_TRUE(pages->datasheet()->problem().isEmpty());
    EXPECT_EQ(pages->datasheet()->diagrams().size(), 1u);
    // A plain XML file names no memory map: no page, and no complaint.
    EXPECT_TRUE(readMemoryMap(QStringLiteral("<Root>")).empty());
    QString problem;
    readMemoryMap(QStringLiteral("<Root><Register/>"), &problem);
    EXPECT_TRUE(problem.isEmpty());
}

TEST_F(DocumentPreviewPagesTest, AShippedDeviceMapShowsItsRegistersWithTheirFields)
{
    const QString path = QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/MSP430F149.xml");
    if (!QFile::exists(path))
        GTEST_SKIP() << "no shipped device map in the build tree";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    CodeEdit *editor = open(QStringLiteral("MSP430F149.xml"), text);
    window->setEditor(editor);
    DatasheetPane *pane = pages->datasheet();
    ASSERT_TRUE(pane);
    EXPECT_EQ(window->currentPreview(), pane);
    EXPECT_EQ(pane->diagrams().size(), std::size_t(text.count("<Register ")));
    EXPECT_TRUE(pane->registerText().contains(
        QStringLiteral("WDTCTL (16 bits): WDTPW 15-8, WDTHOLD 7, WDTNMIES 6, WDTNMI 5, WDTTMSEL 4, WDTCNTCL 3, WDTSSEL 2, WDTIS 1-0")))
        << pane->registerText().left(400).toStdString();
    // Every register row found its diagram.
    int rows = 0;
    for (QTreeWidgetItemIterator it(window->structureList()); *it; ++it)
        if (auto *row = dynamic_cast<XMLOutlineListViewItem *>(*it);
            row && row->kind() == XMLOutlineListViewItem::Element && row->name() == QLatin1String("Register")) {
            ++rows;
            EXPECT_GE(row->diagramTop, 0) << row->mapName.toStdString();
        }
    EXPECT_EQ(std::size_t(rows), pane->diagrams().size());
}

TEST_F(DocumentPreviewPagesTest, ASourcesPreviewDocumentsItsUnsavedComments)
{
    CodeEdit *editor = open(QStringLiteral("lamp.c"), "/*! Turns the lamp on. */\nvoid lamp_on(void) {}\n"
                                                      "/* Not documented. */\nvoid hidden(void) {}\n"
                                                      "/*! Turns the lamp off. */\nvoid lamp_off(void) {}\n");
    window->setEditor(editor);
    EXPECT_EQ(window->currentPreview(), static_cast<QWidget *>(window->previewViewer()));
    const QString text = window->previewText();
    EXPECT_TRUE(text.contains(QLatin1String("Turns the lamp on."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Turns the lamp off.")));
    EXPECT_FALSE(text.contains(QLatin1String("Not documented")));
    EXPECT_LT(text.indexOf(QLatin1String("lamp on")), text.indexOf(QLatin1String("lamp off")));
    // The C outline stands beside it.
    EXPECT_TRUE(window->rowText().contains(QLatin1String("lamp_on")));
    // What the editor holds, saved or not, is what the preview documents.
    editor->setText(QStringLiteral("/*! Dims the lamp. */\nvoid lamp_dim(int level);\n"));
    window->refresh();
    EXPECT_TRUE(window->previewText().contains(QLatin1String("Dims the lamp."))) << window->previewText().toStdString();
    EXPECT_FALSE(window->previewText().contains(QLatin1String("Turns the lamp")));
}

TEST_F(DocumentPreviewPagesTest, ADocGenDocumentIsRenderedWithItsOutlineUnlessItsExtensionIsNotExactlyDg)
{
    const QByteArray document = "\\title Guide\n\\section Wiring\nConnect    the\tlamp.\n\\section Use\nSwitch it on.\n";
    CodeEdit *guide = open(QStringLiteral("guide.dg"), document);
    window->setEditor(guide);
    const QString text = window->previewText();
    EXPECT_TRUE(text.contains(QLatin1String("Guide"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Connect the lamp."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("default.css")));
    // The rendering's outline in the structure list; the caret's line is the rendering's "here",
    // whose section's ancestors open.
    EXPECT_EQ(window->rowText(), QStringLiteral("Guide\n  Wiring\n  Use"));
    EXPECT_EQ(window->boldText(), QStringLiteral("Guide"));
    QTreeWidgetItem *title = window->structureList()->topLevelItem(0);
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->isExpanded());
    guide->gotoLine(3, 1);
    window->refresh();
    EXPECT_EQ(window->boldText(), QStringLiteral("Wiring"));
    title = window->structureList()->topLevelItem(0);
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->isExpanded());
    // Outlined by its lowered name, but documented as a source by its exact extension: it has no
    // "!" comments, so nothing.
    CodeEdit *upper = open(QStringLiteral("GUIDE.DG"), document);
    window->setEditor(upper);
    EXPECT_EQ(window->previewText(), QString());
    EXPECT_EQ(window->rowText(), QString());
}

}  // namespace
