// Opening files and the editor registry of the main window, and its file dialog, on the test
// flavour with real code editors, real files and Qt's own file dialog driven by key events.

#include "ide/downloads/HistoryManager.h"
#include "ide/editor/CodeEdit.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/shell/EditorController.h"
#include "ide/shell/FileDialog.h"
#include "ide/shell/KestSplitter.h"
#include "ide/shell/KestWindowHosts.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "properties/MacroSystem.h"
#include "script/gui/KestScriptSystem.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the steps on each file dialog that comes up, in order.
class DialogDriver {
public:
    using Step = std::function<void(QFileDialog *)>;
    explicit DialogDriver(QList<Step> steps) : steps_(std::move(steps)) { arm(); }

private:
    void arm()
    {
        QTimer::singleShot(20, &guard_, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                arm();
                return;
            }
            steps_.takeFirst()(dialog);
            if (!steps_.isEmpty())
                arm();
        });
    }
    QList<Step> steps_;
    QObject guard_;
};

QLineEdit *nameField(QFileDialog *dialog)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    EXPECT_NE(edit, nullptr);
    return edit;
}

// Types a pattern into the file-name field and presses Enter.
void typePattern(QFileDialog *dialog, const QString &pattern)
{
    if (QLineEdit *edit = nameField(dialog)) {
        edit->setFocus();
        edit->setText(pattern);
        QTest::keyClick(edit, Qt::Key_Return);
    }
}

// Types names into the file-name field and accepts them as the Open button does (the button
// is enabled only once the dialog's model has caught up).
void choose(QFileDialog *dialog, const QString &names)
{
    if (QLineEdit *edit = nameField(dialog)) {
        edit->setFocus();
        edit->setText(names);
    }
    QMetaObject::invokeMethod(dialog, "accept");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct FilesFixture : MainWindowTest<TestKestWindow> {
    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;

    void SetUp() override
    {
        MainWindowTest<TestKestWindow>::SetUp();
        macros = std::make_unique<MacroSystem>();
        macros->addSystemPathMacro(QStringLiteral("KestUserDir"), dir.filePath(QStringLiteral("user")),
                                   QStringLiteral("user data"));
        setMacroSystem(macros.get());
    }
    void TearDown() override
    {
        MainWindowTest<TestKestWindow>::TearDown();
        setMacroSystem(nullptr);
        macros.reset();
    }
    TestKestWindow &shown()
    {
        TestKestWindow &w = make();
        w.setDisplayEnabled(true);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        return w;
    }
    QString file(const QString &name, const QByteArray &bytes = "int x;\n")
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

// --- File dialog ---------------------------------------------------------------------------------

TEST(FileDialogFilters, IndexMatchesWholePatternsOrListItems)
{
    ShellApp app;
    FileDialog dialog;
    // Filter 2 is selected even before there is one.
    EXPECT_EQ(dialog.currentFilter(), 2);
    EXPECT_EQ(dialog.selectedFilterPattern(), QString());
    dialog.addFilter(QStringLiteral("*.s"), QStringLiteral("Assembly"));
    dialog.addFilter(QStringLiteral("*.c;*.h"), QStringLiteral("C"));
    const std::pair<const char *, int> cases[] = {
        {"*", 1}, {"*.s", 2}, {"*.c;*.h", 3}, {"*.h", 3}, {"*.c", 3}, {"h", 0}, {"*.H", 0}, {"*.c;", 0},
    };
    for (const auto &[text, index] : cases)
        EXPECT_EQ(dialog.filterIndex(QLatin1String(text)), index) << text;
    EXPECT_EQ(dialog.selectedFilterPattern(), QStringLiteral("*.s"));
    EXPECT_EQ(dialog.setDefaultFilter(QStringLiteral("nothing")), 0);
    EXPECT_EQ(dialog.currentFilter(), 2);
}

TEST_F(FilesFixture, TypedPatternBecomesAFilterAndTheNextRunStartsWhereTheFileWas)
{
    TestKestWindow &w = shown();
    const QString sub = dir.filePath(QStringLiteral("sub"));
    QDir().mkpath(sub);
    writeFile(sub + QStringLiteral("/a.lst"), "x");
    writeFile(sub + QStringLiteral("/b.c"), "x");
    FileDialog *dialog = w.fileDialog;
    const int before = dialog->filters().size();

    QString secondStart;
    {
        DialogDriver driver({[](QFileDialog *d) {
            typePattern(d, QStringLiteral("*.lst"));
            choose(d, QStringLiteral("a.lst"));
        }});
        EXPECT_EQ(dialog->getOpenFileName(true, false, sub, QString(), QStringLiteral("Open"), QStringLiteral("Take")),
                  sub + QStringLiteral("/a.lst"));
    }
    ASSERT_EQ(dialog->filters().size(), before + 1);
    EXPECT_EQ(dialog->filters().last(), qMakePair(QStringLiteral("*.lst"), QStringLiteral("lst Files")));
    EXPECT_EQ(dialog->currentFilter(), before + 1);

    // No directory given: the run starts in the chosen file's; "*.c*" is taken as "*.c".
    {
        DialogDriver driver({[&](QFileDialog *d) {
            secondStart = d->directory().absolutePath();
            typePattern(d, QStringLiteral("*.c*"));
            choose(d, QStringLiteral("b.c"));
        }});
        EXPECT_EQ(dialog->getOpenFileName(true, false, QString(), QString(), QStringLiteral("Open"), QString()),
                  sub + QStringLiteral("/b.c"));
    }
    EXPECT_EQ(secondStart, sub);
    EXPECT_EQ(dialog->filters().size(), before + 1);
    EXPECT_EQ(dialog->selectedFilterPattern(), QStringLiteral("*.c"));
}

TEST_F(FilesFixture, SeveralFilesAnswerFullPathsAndCancelChangesNothing)
{
    TestKestWindow &w = shown();
    const QString names[] = {QStringLiteral("one.c"), QStringLiteral("two.c"), QStringLiteral("thrée.c")};
    for (const QString &name : names)
        file(name);
    FileDialog *dialog = w.fileDialog;
    QString okText;
    {
        DialogDriver driver({[&](QFileDialog *d) {
            okText = d->labelText(QFileDialog::Accept);
            choose(d, QStringLiteral("\"one.c\" \"two.c\" \"thrée.c\""));
        }});
        const QStringList chosen = w.editorController().openFiles(dir.path(), QString(), QStringLiteral("Open File"), QStringLiteral("Pick"));
        EXPECT_EQ(chosen, (QStringList{dir.filePath(names[0]), dir.filePath(names[1]), dir.filePath(names[2])}));
    }
    EXPECT_EQ(okText, QStringLiteral("Pick"));
    const int filter = dialog->currentFilter();
    dialog->setDirectory(QStringLiteral("/nowhere"));
    {
        DialogDriver driver({[](QFileDialog *d) { d->reject(); }});
        EXPECT_TRUE(dialog->getOpenFileNames(true, false, dir.path(), QString(), QString(), QString()).isEmpty());
    }
    EXPECT_EQ(dialog->currentFilter(), filter);
    EXPECT_EQ(dialog->directory(), QStringLiteral("/nowhere"));
}

// --- Opening files -----------------------------------------------------------------------------

TEST_F(FilesFixture, FileTypesDecideTheEditorAndASecondOpenFocusesTheFirst)
{
    TestKestWindow &w = shown();
    HistoryManager *visits = history(History::File);
    ASSERT_NE(visits, nullptr);

    // No registered type: text, whatever the content.
    Edit *unknown = w.openFile(FilePath(file(QStringLiteral("notes.xyz"), QByteArray("\x01\x02\x03", 3))));
    ASSERT_NE(dynamic_cast<CodeEdit *>(unknown), nullptr);
    // A web page edits as text.
    Edit *page = w.openFile(FilePath(file(QStringLiteral("page.htm"), "<p>hi</p>\n")));
    ASSERT_NE(dynamic_cast<CodeEdit *>(page), nullptr);
    EXPECT_EQ(dynamic_cast<CodeEdit *>(page)->buffer().lineText(0), QStringLiteral("<p>hi</p>"));
    // A binary type opens in the binary editor.
    Edit *binary = w.openFile(FilePath(file(QStringLiteral("image.bin"), "\xff\x00")));
    ASSERT_NE(dynamic_cast<FakeBinaryEdit *>(binary), nullptr);
    EXPECT_EQ(w.editorController().edits(), (QList<Edit *>{unknown, page, binary}));

    const FilePath source(file(QStringLiteral("main.c")));
    Edit *first = w.openFile(source);
    ASSERT_NE(first, nullptr);
    const int seen = visits->links().size();
    auto *other = w.openTextFile(FilePath(dir.filePath(QStringLiteral("notes.xyz"))), 0);
    ASSERT_EQ(other, unknown);
    settle();
    EXPECT_EQ(w.openFile(source), first);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), dynamic_cast<QWidget *>(first));
    EXPECT_EQ(w.editorController().edits().size(), 4);
    // Files visited again are counted on their entries.
    EXPECT_EQ(visits->links().size(), seen);
    int mainVisits = 0;
    for (const Bookmark &link : visits->links())
        if (link.location == source.path())
            mainVisits = link.hits;
    EXPECT_EQ(mainVisits, 2);
    EXPECT_EQ(w.editorController().findOpenEditor(source), first);
}

// The open dialogs list a file with the picture its type registers in the window's table of
// file types (a web page its page picture); a file of no registered type gets none from it.
TEST_F(FilesFixture, TheOpenDialogsPlacesAskTheWindowsFileTypesForPictures)
{
    TestKestWindow &w = shown();
    FileType shortcut(QStringLiteral("Web Shortcut"), false, EditAction, EditAction, false, nullptr,
                      QStringLiteral("web-browser"));
    w.fileTypes.add(QStringLiteral("url"), &shortcut);
    const IdePlaceSources places(w.editorController().placeInputs());
    const QPixmap picture = places.fileTypePicture(dir.filePath(QStringLiteral("Manual.URL")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.toImage(), commandIcon(QStringLiteral("web-browser")).toImage());
    EXPECT_TRUE(places.fileTypePicture(dir.filePath(QStringLiteral("notes.xyz"))).isNull());
    // The web page's and a source's pictures come from the icon set; a type whose picture the
    // window does not have gives none.
    EXPECT_EQ(places.fileTypePicture(dir.filePath(QStringLiteral("index.html"))).toImage(),
              commandIcon(QStringLiteral("web-page")).toImage());
    EXPECT_EQ(places.fileTypePicture(dir.filePath(QStringLiteral("main.c"))).toImage(),
              commandIcon(QStringLiteral("c-source")).toImage());
    FileType unknown(QStringLiteral("Unknown Picture"), false, EditAction, EditAction, false, nullptr,
                     QStringLiteral("no-such-picture"));
    w.fileTypes.add(QStringLiteral("zzq"), &unknown);
    EXPECT_TRUE(places.fileTypePicture(dir.filePath(QStringLiteral("a.zzq"))).isNull());
    w.fileTypes.add(QStringLiteral("zzq"), nullptr);
    w.fileTypes.add(QStringLiteral("url"), nullptr);
}

TEST_F(FilesFixture, AFileIsOpenInOneKindOfEditorOnly)
{
    TestKestWindow &w = shown();
    const FilePath data(file(QStringLiteral("data.raw")));
    Edit *binary = w.openBinaryFile(data, 0);
    ASSERT_NE(binary, nullptr);
    {
        BoxAnswerer boxes({QStringLiteral("OK")});
        EXPECT_EQ(w.openTextFile(data, 0), nullptr);
        EXPECT_EQ(boxes.answered, 1);
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Cannot open data.raw")));
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("The file is open in another type of editor.  Files can only be "
                                                       "opened as\none type at a time. Close the existing editor and "
                                                       "try again.")));
    }
    settle();
    EXPECT_EQ(w.focusWidget(), dynamic_cast<QWidget *>(binary));
    EXPECT_EQ(w.editorController().edits().size(), 1);

    const FilePath text(file(QStringLiteral("text.c")));
    CodeEdit *code = w.openTextFile(text, 0);
    ASSERT_NE(code, nullptr);
    {
        BoxAnswerer boxes({QStringLiteral("OK")});
        EXPECT_EQ(w.openBinaryFile(text, 0), nullptr);
        EXPECT_EQ(boxes.answered, 1);
    }
    EXPECT_EQ(w.editorController().edits().size(), 2);
}

TEST_F(FilesFixture, AnUnreadableFileLeavesNoEditorBehind)
{
    TestKestWindow &w = shown();
    QDir().mkpath(dir.filePath(QStringLiteral("folder.c")));
    BoxAnswerer boxes({QStringLiteral("OK"), QStringLiteral("OK")});
    EXPECT_EQ(w.openTextFile(FilePath(dir.filePath(QStringLiteral("missing.c"))), 0), nullptr);
    EXPECT_EQ(w.openFile(FilePath(dir.filePath(QStringLiteral("folder.c")))), nullptr);
    settle();
    EXPECT_EQ(boxes.answered, 2);
    EXPECT_TRUE(w.editorController().edits().isEmpty());
    EXPECT_TRUE(w.findChildren<CodeEdit *>().isEmpty());
}

TEST_F(FilesFixture, RunningFilesAndScripts)
{
    TestKestWindow &w = make();
    {
        BoxAnswerer boxes({QStringLiteral("OK")});
        w.runFile(FilePath(file(QStringLiteral("tool.xyz"))));
        EXPECT_EQ(boxes.answered, 1);
        EXPECT_TRUE(boxes.seen.startsWith(QStringLiteral("Script System|")));
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Can't run script")));
        EXPECT_TRUE(boxes.seen.contains(
            QStringLiteral("No script engine registered to run '%1'.").arg(dir.filePath(QStringLiteral("tool.xyz")))));
    }
    // A script file runs in the IDE's script system: a runtime error is reported from it.
    w.setScriptSystem(new KestScriptSystem(&w, [&w](ESContext *context) { w.installScriptClasses(context); }));
    {
        BoxAnswerer boxes({QStringLiteral("OK")});
        w.runFile(FilePath(file(QStringLiteral("ok.js"), "var total = 1 + 2;\n")));
        w.runFile(FilePath(file(QStringLiteral("bad.js"), "throw new Error('boom');\n")));
        EXPECT_EQ(boxes.answered, 1);
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Script runtime error"))) << boxes.seen.toStdString();
    }
    {
        BoxAnswerer boxes({QStringLiteral("OK")});
        w.runFile(FilePath(dir.filePath(QStringLiteral("gone.js"))));
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Cannot open file")));
    }
    QSignalSpy messages(&w, &KestWindow::message);
    w.runScript(FilePath(QStringLiteral("/x/X.JS")), QStringLiteral("1"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QStringLiteral("No script engine registered for this file"));
    w.runScript(FilePath(QStringLiteral("/x/x.js")), QStringLiteral("1"));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(FilesFixture, DroppedFilesOpen)
{
    TestKestWindow &w = shown();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file(QStringLiteral("a.c"))), QUrl::fromLocalFile(file(QStringLiteral("b.h")))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Qt delivers a drop only during a real drag; the handler gets it directly.
    w.dropEvent(&drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(w.editorController().edits().size(), 2);
    EXPECT_EQ(w.editorController().edits().at(1)->fileName(), FilePath(dir.filePath(QStringLiteral("b.h"))));

    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    QDropEvent other(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    w.dropEvent(&other);
    EXPECT_FALSE(other.isAccepted());
}

TEST_F(FilesFixture, ToolsFileIsWrittenBeforeItsEditorOpens)
{
    TestKestWindow &w = shown();
    const QString path = dir.filePath(QStringLiteral("user/tools.xml"));
    QSignalSpy saved(&w, &KestWindow::fileSaved);
    w.openToolsDotXML();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("<tools>\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("<key>Ctrl+L, Ctrl+P</key>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<if host_os=\"win\">")));
    ASSERT_EQ(w.editorController().edits().size(), 1);
    EXPECT_EQ(w.editorController().edits().first()->fileName(), FilePath(path));
    EXPECT_FALSE(w.editorController().edits().first()->isModified());
    // Asked again, the existing file opens in the same editor.
    EXPECT_EQ(w.openFile(FilePath(path)), w.editorController().edits().first());
    EXPECT_EQ(w.editorController().edits().size(), 1);
}

TEST_F(FilesFixture, TheEditorsExpandCommandTextsWithTheMacroSystemTheyAreGiven)
{
    TestKestWindow &w = shown();
    // A registry of its own, which the program's does not know: only it names the directory.
    MacroSystem own;
    own.addSystemPathMacro(QStringLiteral("OwnDir"), dir.filePath(QStringLiteral("own")), QStringLiteral("own"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("own"))));
    const QString path = dir.filePath(QStringLiteral("own/notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("notes\n");
    file.close();
    KestAction command(&w, QStringLiteral("OpenNotes"));
    command.setTextArgument(QStringLiteral("$(OwnDir)/notes.txt"));

    EditorController editors(KestWindowHosts::editorHost(w), ShellContext{[] { return nullptr; }, [] { return nullptr; }, [&own] { return &own; }});
    editors.openInFileEditor(&command);
    ASSERT_EQ(editors.edits().size(), 1);
    EXPECT_EQ(editors.edits().first()->fileName(), FilePath(path));

    // The program's registry would have named another file.
    EXPECT_NE(FilePath(macroSystem()->expandSystemMacros(command.textArgument())), FilePath(path));
}

// --- Editor registry ---------------------------------------------------------------------------

TEST_F(FilesFixture, AClosedEditorIsForgotten)
{
    TestKestWindow &w = shown();
    const FilePath path(file(QStringLiteral("gone.c")));
    CodeEdit *editor = w.openTextFile(path, 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(w.editorController().codeEditors(), QList<CodeEdit *>{editor});
    EXPECT_TRUE(editor->close());
    settle();
    EXPECT_EQ(w.editorController().findOpenEditor(path), nullptr);
    EXPECT_TRUE(w.editorController().edits().isEmpty());
    EXPECT_TRUE(w.editorController().codeEditors().isEmpty());
}

// An editor's linked path is its file until set otherwise; when the linked file is opened in an
// editor of its own, the editor that carried it goes back to its own path, the others keep theirs.
TEST_F(FilesFixture, OpeningALinkedPathGivesTheCarrierItsOwnPathBack)
{
    TestKestWindow &w = shown();
    const FilePath source(file(QStringLiteral("main.c")));
    const FilePath header(file(QStringLiteral("main.h"), "int f(void);\n"));
    const FilePath notes(file(QStringLiteral("notes.txt"), "notes\n"));
    CodeEdit *carrier = w.openTextFile(source, 0);
    CodeEdit *other = w.openTextFile(notes, 0);
    ASSERT_TRUE(carrier && other);
    EXPECT_EQ(carrier->linkedPath(), source);
    carrier->setLinkedPath(header);
    other->setLinkedPath(source);

    CodeEdit *opened = w.openTextFile(header, 0);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->linkedPath(), header);
    EXPECT_EQ(carrier->linkedPath(), source);
    // The path is open already: nothing is handed back.
    EXPECT_EQ(w.openTextFile(source, 0), carrier);
    EXPECT_EQ(other->linkedPath(), source);
    // A saved-as editor links to its new name.
    const FilePath renamed(dir.filePath(QStringLiteral("renamed.txt")));
    ASSERT_TRUE(other->saveAsFile(renamed));
    EXPECT_EQ(other->linkedPath(), renamed);
}

TEST_F(FilesFixture, FilesChangedOnDiskAreOfferedForReload)
{
    TestKestWindow &w = shown();
    const QString cleanPath = file(QStringLiteral("clean.c"), "old\n");
    const QString editedPath = file(QStringLiteral("edited.c"), "old\n");
    const QString deletedPath = file(QStringLiteral("deleted.c"), "old\n");
    CodeEdit *clean = w.openTextFile(FilePath(cleanPath), 0);
    CodeEdit *edited = w.openTextFile(FilePath(editedPath), 0);
    CodeEdit *deleted = w.openTextFile(FilePath(deletedPath), 0);
    ASSERT_TRUE(clean && edited && deleted);
    w.focusWindow(edited);
    QTest::keyClicks(edited, QStringLiteral("mine"));
    ASSERT_TRUE(edited->isModified());

    // Nothing changed: nothing is asked.
    {
        BoxAnswerer boxes({});
        w.refreshEditors();
        settle();
        EXPECT_EQ(boxes.answered, 0);
    }

    const QDateTime later = QDateTime::currentDateTime().addSecs(60);
    for (const QString &path : {cleanPath, editedPath}) {
        writeFile(path, "new\n");
        QFile touched(path);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(later, QFileDevice::FileModificationTime));
    }
    QFile::remove(deletedPath);
    {
        BoxAnswerer boxes({QStringLiteral("Yes"), QStringLiteral("No")});
        w.refreshEditors();
        EXPECT_EQ(boxes.answered, 2);
        EXPECT_EQ(boxes.seen.count(QStringLiteral("File modified externally")), 2);
        EXPECT_TRUE(boxes.seen.contains(QDir::toNativeSeparators(cleanPath) + QStringLiteral("\n\nDo you want ")));
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("\n\nThis file has been modified within ")));
    }
    EXPECT_EQ(clean->buffer().lineText(0), QStringLiteral("new"));
    EXPECT_EQ(edited->buffer().lineText(0), QStringLiteral("mineold"));
    EXPECT_EQ(deleted->buffer().lineText(0), QStringLiteral("old"));

    // The declined change is remembered: the next refresh asks nothing.
    {
        BoxAnswerer boxes({});
        w.refreshEditors();
        settle();
        EXPECT_EQ(boxes.answered, 0);
    }
}

TEST_F(FilesFixture, UnchangedFileReloadsWithoutAskingWhenConfirmationIsOff)
{
    TestKestWindow &w = shown();
    env->settings->writeSetting(QStringLiteral("Text Editor/Confirm Modified File Reload"), QStringLiteral("No"));
    const QString path = file(QStringLiteral("quiet.c"), "old\n");
    CodeEdit *editor = w.openTextFile(FilePath(path), 0);
    ASSERT_NE(editor, nullptr);
    writeFile(path, "new\n");
    QFile touched(path);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    BoxAnswerer boxes({});
    w.refreshEditors();
    settle();
    EXPECT_EQ(boxes.answered, 0);
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("new"));
}

TEST_F(FilesFixture, EscapeHidesTheBottomSplitterAndAltZeroTogglesIt)
{
    TestKestWindow &w = shown();
    // The search highlight is process-wide and Escape clears it first: none from an earlier test.
    CodeEdit::setSearchHighlight(QString(), false, false);
    KestSplitter *bottom = w.furniture().sites.bottomSplitter;
    ASSERT_NE(bottom, nullptr);
    CodeEdit *editor = w.openTextFile(FilePath(file(QStringLiteral("keys.c"))), 0);
    ASSERT_NE(editor, nullptr);
    bottom->show();
    settle();
    ASSERT_TRUE(editor->hasFocus());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &escape);
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_FALSE(bottom->isVisible());
    QTest::keyClick(&w, Qt::Key_0, Qt::AltModifier);
    EXPECT_TRUE(bottom->isVisible());
    QTest::keyClick(&w, Qt::Key_0, Qt::AltModifier);
    EXPECT_FALSE(bottom->isVisible());
}

TEST_F(FilesFixture, NumberedDocumentsCountAcrossBlankPastedAndExportedOnes)
{
    TestKestWindow &w = shown();
    w.newBlankFile();
    ASSERT_EQ(w.editorController().edits().size(), 1);
    const QString first = w.editorController().edits().at(0)->fileName().fileName();
    ASSERT_TRUE(first.startsWith(QStringLiteral("File")) && first.endsWith(QStringLiteral(".txt")));
    const int n = first.mid(4, first.size() - 8).toInt();
    EXPECT_GE(n, 1);
    QApplication::clipboard()->setText(QStringLiteral("pasted\ntext"));
    w.pasteNewDocument();
    ASSERT_EQ(w.editorController().edits().size(), 2);
    auto *pasted = dynamic_cast<CodeEdit *>(w.editorController().edits().at(1));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->fileName().fileName(), QStringLiteral("File%1.txt").arg(n + 1));
    EXPECT_EQ(pasted->buffer().lineText(1), QStringLiteral("text"));
    EXPECT_EQ(pasted->caret().line, 0);
    // An export of build commands is the next numbered document.
    w.KestWindow::showBuildCommands({QStringLiteral("has -o a.o a.s"), QStringLiteral("mclink a.o")});
    ASSERT_EQ(w.editorController().edits().size(), 3);
    auto *exported = dynamic_cast<CodeEdit *>(w.editorController().edits().at(2));
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->fileName().fileName(), QStringLiteral("File%1.txt").arg(n + 2));
    EXPECT_EQ(exported->buffer().lineText(1), QStringLiteral("mclink a.o"));
    // Unsaved documents have no file: nothing to reload.
    BoxAnswerer boxes({});
    w.refreshEditors();
    EXPECT_EQ(boxes.answered, 0);
}

} // namespace
