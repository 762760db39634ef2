// The outline window over real editors: which outline a file name gets, the caret kept in step
// with the rows, a press going to a row's line and name, rebuilds, and the XML outline (sorted
// attributes beside the summary in document order, comments, texts, icons, memory-map values,
// the preview pages) checked against Python's DOM on a shipped device map.
#include "ide/language/gui/OutlineWindow.h"

#include "core/FilePath.h"
#include "core/Process.h"
#include "ide/editor/CodeEdit.h"
#include "ide/help/gui/windows/HelpBrowser.h"
#include "ide/language/gui/XMLOutline.h"
#include "ide/language/gui/tests/LanguageGuiTestApp.h"
#include "ide/shell/DockHost.h"
#include "kit/HTMLView.h"
#include "project/build/Bookmark.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

class HostWidget : public QWidget, public DockHost {
public:
    void goToBookmarkWithSnapback(const Bookmark &link, const QString &text) override
    {
        places << QStringLiteral("%1:%2 %3").arg(QFileInfo(link.location).fileName()).arg(link.line).arg(text);
    }
    QStringList places;
};

// A datasheet stand-in: one page, told the row of the caret.
class MapPages : public OutlinePreviewPages {
public:
    QString htmlPreview(const Document &) override { return QStringLiteral("<p>preview</p>"); }
    QWidget *memoryMapPage(const Document &document) override
    {
        if (!page)
            page = new QLabel(QStringLiteral("datasheet"));
        firstRow = document.structure->topLevelItem(0) ? document.structure->topLevelItem(0)->text(0) : QString();
        return page;
    }
    void showItem(QWidget *, QTreeWidgetItem *item) override { shown = item ? item->text(0) : QStringLiteral("(none)"); }
    void clear(QWidget *) override { ++cleared; }
    QLabel *page = nullptr;
    QString firstRow;
    QString shown;
    int cleared = 0;
};

class OutlineWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        languageGuiTestApp();
        host = std::make_unique<HostWidget>();
        host->resize(400, 600);
        window = new OutlineWindow(QStringLiteral("Code O&utline"), QPixmap(), QStringLiteral("OutlineWindow"),
                                   host.get(), QStringLiteral("$ide_outline_window"));
        host->show();
        ASSERT_TRUE(directory.isValid());
    }

    CodeEdit *open(const QString &name, const QString &text)
    {
        const QString path = directory.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        auto *editor = new CodeEdit(host.get());
        EXPECT_TRUE(editor->load(FilePath(path)));
        return editor;
    }
    QTreeWidgetItem *row(const QString &text)
    {
        const auto found = window->structureList()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    XMLOutlineListViewItem *xmlRow(const QString &name)
    {
        for (QTreeWidgetItemIterator it(window->structureList()); *it; ++it)
            if (auto *item = dynamic_cast<XMLOutlineListViewItem *>(*it); item && item->name() == name)
                return item;
        return nullptr;
    }

    QTemporaryDir directory;
    std::unique_ptr<HostWidget> host;
    OutlineWindow *window = nullptr;
};

const char *const cSource = "#include <stdio.h>\n"     // 0
                            "\n"                       // 1
                            "struct point {\n"         // 2
                            "    int x;\n"             // 3
                            "    int y;\n"             // 4
                            "};\n"                     // 5
                            "\n"                       // 6
                            "int area(int w, int h)\n" // 7
                            "{\n"                      // 8
                            "    return w * h;\n"      // 9
                            "}\n"                      // 10
                            "int a; int b;\n";         // 11

TEST(OutlineDispatch, TheLoweredNameChoosesExceptForSolutionFiles)
{
    const struct {
        const char *name;
        OutlineWindow::DocumentKind kind;
    } names[] = {{"FILE.C", OutlineWindow::SourceDocument},     {"x.cpp", OutlineWindow::SourceDocument},
                 {"x.HPP", OutlineWindow::SourceDocument},      {"x.h", OutlineWindow::SourceDocument},
                 {"guide.DG", OutlineWindow::DocGenDocument},   {"page.HTML", OutlineWindow::XMLDocumentKind},
                 {"map.xml", OutlineWindow::XMLDocumentKind},   {"style.xsl", OutlineWindow::XMLDocumentKind},
                 {"book.fo", OutlineWindow::XMLDocumentKind},   {"helloc.kxp", OutlineWindow::XMLDocumentKind},
                 {"X.KXP", OutlineWindow::OtherDocument},       {"notes.txt", OutlineWindow::OtherDocument},
                 {"main.s", OutlineWindow::OtherDocument}};
    for (const auto &entry : names)
        EXPECT_EQ(OutlineWindow::documentKind(QString::fromLatin1(entry.name)), entry.kind) << entry.name;
}

TEST_F(OutlineWindowTest, ACSourceFollowsTheCaret)
{
    CodeEdit *editor = open(QStringLiteral("FILE.C"), QString::fromLatin1(cSource));
    window->setEditor(editor);
    EXPECT_EQ(window->editor(), editor);
    EXPECT_EQ(window->rowText(), QStringLiteral("#include <stdio.h>\npoint\n  x\n  y\narea (int w, int h)\na\nb"));
    // On an item's line: that item; between items: the last one above, a child winning over its parent.
    const struct {
        int line;
        const char *bold;
    } carets[] = {{1, "#include <stdio.h>"}, {3, "point"}, {5, "y"}, {6, "y"}, {8, "area (int w, int h)"},
                  {10, "area (int w, int h)"}, {12, "a"}};
    for (const auto &caret : carets) {
        editor->gotoLine(caret.line, 1);
        window->syncStructure();
        EXPECT_EQ(window->boldText(), QString::fromLatin1(caret.bold)) << caret.line;
        EXPECT_EQ(window->structureList()->currentItem()->text(0), QString::fromLatin1(caret.bold));
    }
    // The editor's own signal keeps it in step too.
    editor->gotoLine(4, 1);
    emit editor->finished();
    EXPECT_EQ(window->boldText(), QStringLiteral("x"));
    // A press in the row's text goes to its line and name; elsewhere nothing.
    window->itemPressed(row(QStringLiteral("area (int w, int h)")), 1);
    EXPECT_TRUE(host->places.isEmpty());
    window->itemPressed(row(QStringLiteral("area (int w, int h)")), 0);
    EXPECT_EQ(host->places, QStringList{QStringLiteral("FILE.C:8 area")});
}

TEST_F(OutlineWindowTest, TheSameEditorIsNotRebuiltUntilRefreshAndAHiddenWindowKeepsNothing)
{
    CodeEdit *editor = open(QStringLiteral("a.c"), QString::fromLatin1(cSource));
    window->setEditor(editor);
    // Above every item: the first top-level one.
    editor->setText(QStringLiteral("int first;\n"));
    window->setEditor(editor);
    EXPECT_EQ(window->rowText().count(QLatin1Char('\n')), 6);
    window->refresh();
    EXPECT_EQ(window->rowText(), QStringLiteral("first"));
    window->setEditor(nullptr);
    EXPECT_EQ(window->rowText(), QString());
    EXPECT_EQ(window->editor(), nullptr);
    window->hide();
    window->setEditor(editor);
    EXPECT_EQ(window->rowText(), QString());
    EXPECT_EQ(window->editor(), nullptr);
    // Shown again, it outlines the editor it was last handed.
    window->show();
    EXPECT_TRUE(waitUntil([&] { return window->rowText() == QStringLiteral("first"); }));
}

TEST_F(OutlineWindowTest, XMLRowsSortAttributesAndSummariseInDocumentOrder)
{
    const QString comment = QStringLiteral("<!-- ") + QString(150, QLatin1Char('c')) + QStringLiteral("\n\n") +
                            QString(150, QLatin1Char('d')) + QStringLiteral(" -->");
    const QString longText = QString(120, QLatin1Char('w'));
    CodeEdit *editor = open(QStringLiteral("doc.xml"),
                            QStringLiteral("<doc>\n  <item b=\"2\" a=\"1\">text\n  of it</item>\n  <blank a=\"x\">   \n  </blank>\n  ") +
                                comment +
                                QStringLiteral("\n  <p><i>") + longText + QStringLiteral("</i><b>more</b> tail</p>\n"
                                                                                      "  <H1>Upper</H1><h1>lower</h1>\n"
                                                                                      "  <code><![CDATA[x < y]]></code>\n"
                                                                                      "  <u name=\"Größe\"/>\n</doc>\n"));
    window->setEditor(editor);
    XMLOutlineListViewItem *item = xmlRow(QStringLiteral("item"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(0), QStringLiteral("item b=\"2\" a=\"1\" text of it"));
    ASSERT_EQ(item->childCount(), 3);
    EXPECT_EQ(item->child(0)->text(0), QStringLiteral("a=1"));
    EXPECT_EQ(item->child(1)->text(0), QStringLiteral("b=2"));
    EXPECT_EQ(item->child(2)->text(0), QStringLiteral("text of it"));
    EXPECT_EQ(dynamic_cast<XMLOutlineListViewItem *>(item->child(0))->line(), 1);
    // Open, an element shows its tag alone.
    item->setExpanded(true);
    EXPECT_EQ(item->text(0), QStringLiteral("item"));
    EXPECT_EQ(item->highlightLength(), 4);
    EXPECT_EQ(dynamic_cast<KestListViewItem *>(item->child(0))->highlightLength(), 1);
    // White space alone is no text.
    XMLOutlineListViewItem *blank = xmlRow(QStringLiteral("blank"));
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->childCount(), 1);
    EXPECT_EQ(blank->text(0), QStringLiteral("blank a=\"x\""));
    // A comment on several lines: one line of 100 characters.
    bool sawComment = false;
    for (QTreeWidgetItemIterator it(window->structureList()); *it; ++it)
        if (auto *row = dynamic_cast<XMLOutlineListViewItem *>(*it); row && row->kind() == XMLOutlineListViewItem::Comment) {
            sawComment = true;
            EXPECT_EQ(row->name(), QString(100, QLatin1Char('c')));
            EXPECT_EQ(row->textColor(0), QColor(128, 128, 128));
        }
    EXPECT_TRUE(sawComment);
    // The summary stops at the first node met after 100 characters, uncut.
    XMLOutlineListViewItem *paragraph = xmlRow(QStringLiteral("p"));
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(paragraph->summary(), longText);
    // Icons by exact tag; CDATA gives no row; names outside Latin-1 survive.
    EXPECT_EQ(xmlOutlineIcon(XMLOutlineListViewItem::Element, QStringLiteral("h1")), LanguageIcons::Heading);
    EXPECT_EQ(xmlOutlineIcon(XMLOutlineListViewItem::Element, QStringLiteral("H1")), LanguageIcons::Element);
    EXPECT_EQ(xmlOutlineIcon(XMLOutlineListViewItem::Element, QStringLiteral("TABLE")), LanguageIcons::Element);
    EXPECT_EQ(xmlOutlineIcon(XMLOutlineListViewItem::Element, QStringLiteral("td")), LanguageIcons::TableCell);
    EXPECT_EQ(xmlRow(QStringLiteral("code"))->childCount(), 0);
    EXPECT_EQ(xmlRow(QStringLiteral("u"))->child(0)->text(0), QString::fromUtf8("name=Größe"));
    // A plain XML file has an empty preview.
    EXPECT_EQ(window->previewText(), QString());
}

TEST_F(OutlineWindowTest, AMemoryMapCarriesItsValuesAndShowsItsPage)
{
    auto pages = std::make_unique<MapPages>();
    MapPages *map = pages.get();
    window->setPreviewPages(std::move(pages));
    CodeEdit *editor = open(QStringLiteral("map.xml"),
                            QStringLiteral("<!DOCTYPE Board_Memory_Definition_File>\n<Root name=\"Chip\">\n"
                                           "  <Register name=\"CTL\" address=\"0x10\" size=\"010\" access=\"ReadOnly\"/>\n"
                                           "  <Register name=\"BAD\" size=\"many\" start=\"12\"/>\n</Root>\n"));
    window->setEditor(editor);
    XMLOutlineListViewItem *control = nullptr;
    XMLOutlineListViewItem *bad = nullptr;
    for (QTreeWidgetItemIterator it(window->structureList()); *it; ++it)
        if (auto *row = dynamic_cast<XMLOutlineListViewItem *>(*it); row && row->kind() == XMLOutlineListViewItem::Element) {
            if (row->mapName == QLatin1String("CTL"))
                control = row;
            if (row->mapName == QLatin1String("BAD"))
                bad = row;
        }
    ASSERT_TRUE(control && bad);
    EXPECT_EQ(control->address, 16u);
    EXPECT_EQ(control->size, 8u);
    EXPECT_EQ(control->access, QStringLiteral("ReadOnly"));
    EXPECT_EQ(bad->size, 0u);
    EXPECT_EQ(bad->start, 12u);
    EXPECT_EQ(map->firstRow, QStringLiteral("Root name=\"Chip\""));
    EXPECT_EQ(window->currentPreview(), map->page);
    // The page follows the caret's row.
    editor->gotoLine(3, 1);
    window->syncStructure();
    EXPECT_EQ(map->shown, control->text(0));
    // Shown when the preview page is chosen; a plain XML file afterwards empties it.
    window->viewPreviewToggled(true);
    EXPECT_EQ(window->pages()->currentWidget(), map->page);
    CodeEdit *plain = open(QStringLiteral("plain.xml"), QStringLiteral("<Root><Register name=\"CTL\"/></Root>\n"));
    window->setEditor(plain);
    EXPECT_GE(map->cleared, 1);
    EXPECT_EQ(window->currentPreview(), static_cast<QWidget *>(window->previewViewer()));
    EXPECT_EQ(window->pages()->currentWidget(), static_cast<QWidget *>(window->previewViewer()));
    window->viewStructureToggled(true);
    EXPECT_EQ(window->pages()->currentWidget(), window->structureList());
}

TEST_F(OutlineWindowTest, AnHTMLPreviewShowsTheUnsavedTextAndBrokenXMLIsOutlinedAsFarAsRead)
{
    CodeEdit *page = open(QStringLiteral("page.htm"), QStringLiteral("<html><body><h1>Saved</h1></body></html>\n"));
    page->setText(QStringLiteral("<html><body><h1>Unsaved</h1><p>words</p></body></html>\n"));
    window->setEditor(page);
    EXPECT_TRUE(window->previewText().contains(QStringLiteral("Unsaved")));
    EXPECT_TRUE(xmlRow(QStringLiteral("h1")));
    // What the reader made of a document that breaks off after its root is outlined, silently.
    CodeEdit *broken = open(QStringLiteral("broken.xml"), QStringLiteral("<a>\n<b>text</b>\n</a>\n<c attr=\"1\">\n<d"));
    window->setEditor(broken);
    EXPECT_TRUE(xmlRow(QStringLiteral("a")));
    EXPECT_TRUE(xmlRow(QStringLiteral("b")));
    // One that breaks off inside it gives no rows and no error.
    CodeEdit *cut = open(QStringLiteral("cut.xml"), QStringLiteral("<a>\n<b>text</b>\n<c attr=\"1\">\n<d"));
    window->setEditor(cut);
    EXPECT_NO_FATAL_FAILURE(window->syncStructure());
}

// The preview is the help system's view: the help pages' look and text size from the settings,
// the searched words' highlights and printing, over pictures that are never fetched.
TEST_F(OutlineWindowTest, ThePreviewIsTheHelpViewWithItsLookTextSizesHighlightsAndPrinting)
{
    EnvironmentSettings settings;
    settings.defineSettings();
    settings.setSaveEnabled(false);
    PropertyValue *textSize = settings.findSetting(QStringLiteral("Environment/Browser/Text Size"));
    ASSERT_TRUE(textSize);
    textSize->setValue(QStringLiteral("4"));
    ShellContext context;
    context.settings = [&settings] { return &settings; };
    delete window;
    window = new OutlineWindow(QStringLiteral("Code O&utline"), QPixmap(), QStringLiteral("OutlineWindow"), host.get(),
                               QStringLiteral("$ide_outline_window"), context);
    window->show();
    HelpView *view = window->previewViewer();
    ASSERT_TRUE(view);
    EXPECT_TRUE(dynamic_cast<PrintInterface *>(view));
    EXPECT_EQ(view->browser()->font().pointSize(), 12);
    EXPECT_TRUE(view->browser()->document()->defaultStyleSheet().contains(QStringLiteral("h1 {")));
    textSize->setValue(QStringLiteral("0"));
    EXPECT_EQ(view->browser()->font().pointSize(), 6);

    // A picture beside the page is on disk, and stays unread.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(directory.filePath(QStringLiteral("led.png"))));
    QString text = QStringLiteral("<html><body><h1>Blinker</h1><img src=\"%1\">")
                       .arg(QUrl::fromLocalFile(directory.filePath(QStringLiteral("led.png"))).toString());
    for (int i = 0; i < 80; ++i)
        text += QStringLiteral("<p>Toggle the LED, then wait %1 ticks.</p>").arg(i);
    CodeEdit *page = open(QStringLiteral("blink.html"), text + QStringLiteral("</body></html>\n"));
    window->setEditor(page);
    EXPECT_TRUE(window->previewText().contains(QStringLiteral("Blinker")));
    const QVariant shown = view->browser()->document()->resource(
        QTextDocument::ImageResource, QUrl::fromLocalFile(directory.filePath(QStringLiteral("led.png"))));
    EXPECT_NE(shown.value<QImage>().size(), picture.size());
    view->findWords({QStringLiteral("led")}, false);
    EXPECT_EQ(view->highlightCount(), 80);

    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PrintOptions options;
    options.painter = &painter;
    options.deviceRect = QRect(0, 0, 300, 200);
    view->begin(options);
    EXPECT_GT(view->pageCount(), 1);
    view->printPage(1);
    painter.end();
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; ++y)
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(ink);
}

TEST_F(OutlineWindowTest, ADocGenDocumentShowsItsPreviewsOutlineAndItsPage)
{
    CodeEdit *editor = open(QStringLiteral("guide.DG"),
                            QStringLiteral("\\title Manual\nIntro text.\n\\section Start\n\\task Install\n"
                                           "\\side Beware\n\\section Next\n"));
    editor->gotoLine(4, 1);
    window->setEditor(editor);
    EXPECT_EQ(window->rowText(), QStringLiteral("Manual\n  Start\n    Install\n    Beware\n  Next"));
    // The rows stand at their lines: the caret's line picks the task.
    EXPECT_EQ(window->boldText(), QStringLiteral("Install"));
    EXPECT_TRUE(window->previewText().contains(QStringLiteral("Intro text."))) << window->previewText().toStdString();
    // A row goes to its line.
    window->itemPressed(row(QStringLiteral("Next")), 0);
    EXPECT_EQ(host->places, QStringList{QStringLiteral("guide.DG:6 Next")});
}

TEST_F(OutlineWindowTest, ADocumentedCSourceIsOutlinedAndPreviewedWithItsUnsavedComments)
{
    CodeEdit *editor = open(QStringLiteral("led.c"),
                            QStringLiteral("/*!\n * The pin the LED is on.\n */\n#define LED_PIN 0x01\n"
                                           "int undocumented(void);\n"));
    editor->setText(QStringLiteral("/*!\n * The pin the LED is lit by.\n */\n#define LED_PIN 0x01\n"
                                   "int undocumented(void);\n"));
    window->setEditor(editor);
    EXPECT_EQ(window->rowText(), QStringLiteral("#define LED_PIN 0x01\nundocumented (void)"));
    EXPECT_TRUE(window->previewText().contains(QStringLiteral("The pin the LED is lit by."))) << window->previewText().toStdString();
    EXPECT_FALSE(window->previewText().contains(QStringLiteral("undocumented")));
}

TEST_F(OutlineWindowTest, AShippedDeviceMapGivesARowPerNodeOfPythonsDOM)
{
    const QString path = QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/MSP430F149.xml");
    if (!QFile::exists(path))
        GTEST_SKIP() << "no shipped device map in the build tree";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CodeEdit *editor = open(QStringLiteral("MSP430F149.xml"), QString::fromUtf8(file.readAll()));
    window->setEditor(editor);
    int counts[4] = {0, 0, 0, 0};
    for (QTreeWidgetItemIterator it(window->structureList()); *it; ++it)
        if (auto *row = dynamic_cast<XMLOutlineListViewItem *>(*it))
            ++counts[row->kind()];
    class Output : public Process {
    public:
        QString text;

    protected:
        void handleOutputLine(bool, const char *line) override { text += QString::fromUtf8(line); }
    } python;
    python.start({"python3", "-c",
                  "import sys, xml.dom.minidom as m\n"
                  "d = m.parse(sys.argv[1]); c = [0, 0, 0, 0]\n"
                  "def walk(n):\n"
                  "    for k in n.childNodes:\n"
                  "        if k.nodeType == k.COMMENT_NODE: c[0] += 1\n"
                  "        elif k.nodeType == k.TEXT_NODE and k.data.strip(): c[1] += 1\n"
                  "        elif k.nodeType == k.ELEMENT_NODE:\n"
                  "            c[2] += 1; c[3] += k.attributes.length; walk(k)\n"
                  "walk(d.documentElement); c[2] += 1; c[3] += d.documentElement.attributes.length\n"
                  "print(' '.join(map(str, c)))\n",
                  path.toStdString()},
                 true, std::string(), true, true);
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4").arg(counts[0]).arg(counts[1]).arg(counts[2]).arg(counts[3]), python.text.trimmed());
    EXPECT_GT(counts[2], 10);
}

} // namespace
