// The IDE editor over a real solution in the main window: the window's language host gives
// libclang the project's arguments (its include path among them), so completion lists a
// struct's members, go to definition crosses into the project's other file, include files
// are found through the include path, and a failed build marks the line in the editor and
// explains it when the log leads there; the syntax check is the flavour's, into the build log.
#include "KestLanguageTestSupport.h"

#include "core/FilePath.h"
#include "app/kestrum/startup/KestWindowLanguageHost.h"
#include "core/ApplicationPaths.h"
#include "ide/language/ClangInterface.h"
#include "ide/language/ClangServer.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "project/build/Builder.h"
#include "project/model/ProjectElement.h"
#include "kit/KestPopupMenu.h"
#include "properties/MacroSystem.h"
#include "target/MSP430ProjectSystem.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QToolTip>

#include <csignal>

namespace {

const char kSolution[] = R"(<!DOCTYPE Kestrum_Project_File>
<solution Name="Shapes" target="9" version="2">
  <configuration Name="Common" />
  <configuration Name="Debug" build_debug_information="Yes" />
  <configuration Name="Release" build_debug_information="No" />
  <project Name="Shapes">
    <configuration Name="Common" c_user_include_directories="inc" msp430_identify_string="MSP430F149"
      project_type="Executable" />
    <file file_name="main.c" />
    <file file_name="shapes.c" />
    <file file_name="inc/shapes.h" />
  </project>
</solution>
)";

// The suite's flavour with a syntax check: the compile of the file, its object thrown away.
class SyntaxCheckingSystem : public MSP430ProjectSystem {
public:
    SyntaxCheckingSystem() : MSP430ProjectSystem(QString(), QStringList()) {}
    bool canCheckSyntax(ProjectElement *node, const QString &configuration) override
    {
        return fileType(node, configuration) == QLatin1String("C");
    }
    void syntaxCheckCommand(ProjectElement *node, const QString &configuration, Builder *builder) override
    {
        ++checks;
        QStringList arguments;
        QString error;
        const QString object = QDir::temp().filePath(QStringLiteral("tarvex-syntax-check.kxo"));
        if (!compileArguments(node, configuration, 2, expandedFileName(node, configuration), object, arguments, error))
            return;
        builder->beginStep(node, QStringLiteral("Checking Syntax ") + node->displayName(), configuration, 0);
        builder->runCommand(projectDirectory(node), arguments, QString());
        builder->endStep(node, configuration);
        QFile::remove(object);
    }
    int checks = 0;
};

class WindowLanguageHostTest : public KestEditTest {
protected:
    WindowLanguageHostTest()
    {
        const QString data = QStringLiteral(TARVEX_SOURCE_DIR "/ide/editor/kest/assist/tests/data/");
        QDir(files.path()).mkpath(QStringLiteral("inc"));
        for (const auto &[from, to] : {std::pair{"main.c", "main.c"}, {"shapes.c", "shapes.c"},
                                       {"shapes.h", "inc/shapes.h"}}) {
            QFile::copy(data + QLatin1String(from), path(to));
            QFile::setPermissions(path(to), QFile::ReadOwner | QFile::WriteOwner);
        }
        QFile solution(path("shapes.kxp"));
        if (solution.open(QIODevice::WriteOnly))
            solution.write(kSolution);
        solution.close();

        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        defineSystemMacros(QStringLiteral(TARVEX_ROOT_DIR));
        system = std::make_unique<SyntaxCheckingSystem>();
        setProjectSystem(system.get());
        savedService = clangService();
        setClangService(nullptr);
        setClangOptions(false, QStringLiteral(TARVEX_LIBCLANG_PATH));
        setSetting(QStringLiteral("Text Editor/Suggest Completion While Typing"), QStringLiteral("Yes"));
        setSetting(QStringLiteral("Environment/Show Transcript On Build"), QStringLiteral("No"));

        window->setDisplayEnabled(true);
        window->buildController().createBuilders();
        host = new KestWindowLanguageHost(window.get(), system.get());
    }
    ~WindowLanguageHostTest() override
    {
        if (KestCodeEdit::suggestionPopup())
            delete KestCodeEdit::suggestionPopup();
        // The host goes with its window, and the service with the host.
        window.reset();
        setClangService(savedService);
        setClangOptions(false, QString());
        setProjectSystem(nullptr);
        system.reset();
        setMacroSystem(nullptr);
        macros.reset();
    }

    QString path(const char *name) const { return files.filePath(QLatin1String(name)); }
    // "    counter += p->width;" becomes a use of a name nobody declares.
    void useUndeclaredNameOnLine16()
    {
        QFile source(path("main.c"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'));
        source.close();
        lines[15] = QStringLiteral("    counter += nosuch;");
        ASSERT_TRUE(source.open(QIODevice::WriteOnly | QIODevice::Truncate));
        source.write(lines.join(QLatin1Char('\n')).toUtf8());
    }
    bool haveLibclang() const { return QFile::exists(QStringLiteral(TARVEX_LIBCLANG_PATH)); }
    void loadSolution()
    {
        window->loadSolution(FilePath(path("shapes.kxp")));
        ASSERT_TRUE(system->hasSolution());
        window->activeProjectChanged(system->findProject(system->root(), QStringLiteral("Shapes")));
        window->setBuildConfiguration(QStringLiteral("Debug"));
    }
    KestCodeEdit *openEditor(const char *name)
    {
        auto *editor = dynamic_cast<KestCodeEdit *>(window->openTextFile(FilePath(path(name)), 0));
        if (editor)
            editor->show();
        return editor;
    }
    KestCodeEdit *activeEditor() const { return dynamic_cast<KestCodeEdit *>(window->editorController().activeCodeEdit(true)); }
    ProjectElement *element(const char *name) const
    {
        return system->findElement(system->root(), FilePath(path(name)), QStringLiteral("Debug"));
    }

    QTemporaryDir files;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<SyntaxCheckingSystem> system;
    KestWindowLanguageHost *host = nullptr;
    ClangInterface *savedService = nullptr;
};

} // namespace

TEST_F(WindowLanguageHostTest, TheHostIsInstalledWhileItsWindowLives)
{
    EXPECT_EQ(&KestLanguageHost::of(window.get()), host);
    QWidget outside;
    EXPECT_EQ(&KestLanguageHost::of(&outside), host);
    // No solution: quiet answers and no service.
    EXPECT_TRUE(host->compilerArguments(FilePath(path("main.c"))).isEmpty());
    EXPECT_EQ(clangService(), nullptr);
    window.reset();
    EXPECT_NE(&KestLanguageHost::of(&outside), static_cast<KestLanguageHost *>(host));
    EXPECT_EQ(clangService(), nullptr);
}

TEST_F(WindowLanguageHostTest, ArgumentsComeFromTheFilesProjectAndTheServiceFollowsTheSolution)
{
    EXPECT_FALSE(host->serviceAvailable());
    loadSolution();
    if (haveLibclang())
        EXPECT_NE(clangService(), nullptr);
    // The navigation commands may be offered while the service runs for the solution.
    EXPECT_EQ(host->serviceAvailable(), haveLibclang());
    const QStringList arguments = host->compilerArguments(FilePath(path("main.c")));
    ASSERT_GE(arguments.size(), 3);
    EXPECT_TRUE(arguments.contains(QStringLiteral("-Iinc"))) << arguments.join(u' ').toStdString();
    EXPECT_EQ(arguments[arguments.size() - 2], QStringLiteral("-working-directory=") + files.path());
    EXPECT_EQ(arguments.last(), path("main.c"));
    // A file outside the solution has none.
    EXPECT_TRUE(host->compilerArguments(FilePath(path("shapes.kxp"))).isEmpty());
    EXPECT_EQ(host->indexableSourceFiles(), (QStringList{path("main.c"), path("shapes.c")}));
    // Indexing inhibited: nothing.
    system->setPropertyValue(system->projectOf(element("main.c")),
                             system->findPropertyClass(QStringLiteral("project_inhibit_indexing")),
                             QStringLiteral("Common"), QStringLiteral("Yes"));
    EXPECT_TRUE(host->compilerArguments(FilePath(path("main.c"))).isEmpty());
    system->clearModified(system->root(), true);

    // Angle brackets search the include path alone; quotes start beside the file.
    bool available = false;
    EXPECT_EQ(host->findIncludeFile(QString(), QStringLiteral("shapes.h"), FilePath(path("main.c")), &available),
              files.path() + QStringLiteral("/inc/shapes.h"));
    EXPECT_TRUE(available);
    EXPECT_TRUE(host->findIncludeFile(files.path(), QStringLiteral("none.h"), FilePath(path("main.c")), &available)
                    .isEmpty());
    host->findIncludeFile(QString(), QStringLiteral("shapes.h"), FilePath(path("shapes.kxp")), &available);
    EXPECT_FALSE(available);

    window->closeSolution();
    EXPECT_EQ(clangService(), nullptr);
    EXPECT_FALSE(host->serviceAvailable());
    EXPECT_TRUE(host->compilerArguments(FilePath(path("main.c"))).isEmpty());
}

TEST_F(WindowLanguageHostTest, CompletionAfterAnArrowListsTheMembersOfTheStruct)
{
    if (!haveLibclang())
        GTEST_SKIP() << "libclang is not installed";
    loadSolution();
    KestCodeEdit *editor = openEditor("main.c");
    ASSERT_NE(editor, nullptr);
    // Line 16 reads "    counter += p->width;": retyped up to the arrow.
    editor->selectAll();
    QStringList lines = editor->buffer().allText().split(QLatin1Char('\n'));
    lines[15] = QStringLiteral("    counter += p");
    editor->setText(lines.join(QLatin1Char('\n')));
    editor->gotoLine(16, int(lines[15].size()) + 1);
    QTest::keyClicks(editor, QStringLiteral("->"));
    ASSERT_TRUE(waitUntil([] { return KestCodeEdit::suggestionPopup() != nullptr; }));
    QStringList labels;
    const SuggestionPopup *popup = KestCodeEdit::suggestionPopup();
    for (int i = 0; i < popup->completionList()->count(); ++i)
        labels << static_cast<const SuggestionBoxText *>(popup->completionList()->item(i))->item().label;
    EXPECT_EQ(labels, (QStringList{"height", "name", "width"}));
    EXPECT_TRUE(editor->suggestions().memberContext);
}

// In the IDE the service is the index server, one process for the open solution: completion,
// the tool tip of a function and go to definition into the solution's other file are answered
// through it; closing the solution ends the process, and so does closing the window.
TEST_F(WindowLanguageHostTest, TheIndexServerServesTheOpenSolutionAndEndsWithIt)
{
    if (!haveLibclang())
        GTEST_SKIP() << "libclang is not installed";
    // The server program is the installation's bin/index, as for kestrum.
    setApplicationPaths(TARVEX_ROOT_DIR "/bin/kestrum", 1);
    setClangOptions(true, QStringLiteral(TARVEX_LIBCLANG_PATH));
    EXPECT_EQ(clangService(), nullptr);
    loadSolution();
    auto *server = dynamic_cast<ClangServer *>(clangService());
    ASSERT_NE(server, nullptr);
    ASSERT_FALSE(server->isDead());
    const pid_t pid = server->serverProcessId();
    EXPECT_EQ(::kill(pid, 0), 0);

    // Shown as the user sees it, so that the tip has a place on the screen.
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    KestCodeEdit *editor = openEditor("main.c");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->isVisible(); }, 2000));
    // Line 16 reads "    counter += p->width;": retyped up to the arrow.
    QStringList lines = editor->buffer().allText().split(QLatin1Char('\n'));
    const QString original = lines.join(QLatin1Char('\n'));
    lines[15] = QStringLiteral("    counter += p");
    editor->setText(lines.join(QLatin1Char('\n')));
    editor->gotoLine(16, int(lines[15].size()) + 1);
    QTest::keyClicks(editor, QStringLiteral("->"));
    ASSERT_TRUE(waitUntil([] { return KestCodeEdit::suggestionPopup() != nullptr; }));
    QStringList labels;
    const SuggestionPopup *popup = KestCodeEdit::suggestionPopup();
    for (int i = 0; i < popup->completionList()->count(); ++i)
        labels << static_cast<const SuggestionBoxText *>(popup->completionList()->item(i))->item().label;
    EXPECT_EQ(labels, (QStringList{"height", "name", "width"}));
    delete KestCodeEdit::suggestionPopup();
    editor->setText(original);

    // The tip of "area" in "    int a = area(p);" is the function's declaration.
    const QPoint over(editor->textLeft() + editor->columnX({11, 14}) + 2, editor->lineRect(11).center().y());
    QCursor::setPos(editor->mapToGlobal(over));
    QHelpEvent hover(QEvent::ToolTip, over, editor->mapToGlobal(over));
    QApplication::sendEvent(editor, &hover);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible() && QToolTip::text().contains(QLatin1String("area")); },
                                3000))
        << qPrintable(QToolTip::text());
    QToolTip::hideText();

    // Its definition is in the project's other file.
    editor->gotoLine(12, 14);
    editor->goToDefinition();
    KestCodeEdit *shown = activeEditor();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->filePath(), FilePath(path("shapes.c")));
    EXPECT_EQ(shown->caret().line, 4);
    EXPECT_EQ(clangService(), server);
    EXPECT_FALSE(server->isDead());

    for (CodeEdit *open : window->editorController().codeEditors())
        open->markClean();
    window->closeSolution();
    EXPECT_EQ(clangService(), nullptr);
    // Told to quit and collected: no process is left behind.
    EXPECT_NE(::kill(pid, 0), 0);

    // Reopened, the solution gets a server of its own, which goes with the window.
    loadSolution();
    server = dynamic_cast<ClangServer *>(clangService());
    ASSERT_NE(server, nullptr);
    const pid_t second = server->serverProcessId();
    EXPECT_NE(second, pid);
    EXPECT_EQ(::kill(second, 0), 0);
    window.reset();
    EXPECT_EQ(clangService(), nullptr);
    EXPECT_NE(::kill(second, 0), 0);
}

TEST_F(WindowLanguageHostTest, GoToDefinitionOpensTheProjectsOtherFileAndIncludesFollowTheIncludePath)
{
    if (!haveLibclang())
        GTEST_SKIP() << "libclang is not installed";
    loadSolution();
    KestCodeEdit *editor = openEditor("main.c");
    ASSERT_NE(editor, nullptr);
    // "area" of "    int a = area(p);" on line 12, declared in the header, defined in shapes.c.
    editor->gotoLine(12, 14);
    editor->goToDefinition();
    KestCodeEdit *shown = activeEditor();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->filePath(), FilePath(path("shapes.c")));
    EXPECT_EQ(shown->caret().line, 4);

    // The include line opens the header found through the project's include path.
    editor->gotoLine(1, 3);
    editor->goToDefinition();
    shown = activeEditor();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->filePath(), FilePath(path("inc/shapes.h")));
}

TEST_F(WindowLanguageHostTest, AFailedBuildMarksTheLineOfTheError)
{
    useUndeclaredNameOnLine16();
    loadSolution();
    KestCodeEdit *editor = openEditor("main.c");
    ASSERT_NE(editor, nullptr);
    auto marks = [editor](int line) { return editor->buffer().lineAt(line)->flags & CodeTextLine::ErrorMarker; };
    EXPECT_EQ(marks(15), 0u);
    // The file is compiled with the suite's compiler.
    EXPECT_FALSE(window->buildController().runBuild(element("main.c"), false, false, false, false, false, false, false));
    ASSERT_GT(window->buildController().buildLog()->resultCount(), 0) << window->buildController().buildLog()->treeText().toStdString();
    EXPECT_NE(marks(15), 0u) << window->buildController().buildLog()->result(0).location.toStdString() << " "
                             << window->buildController().buildLog()->result(0).line;
    for (int line : {0, 11, 14, 16})
        EXPECT_EQ(marks(line), 0u) << line;

    // Going to the error from the log explains it in the editor's popup.
    setSetting(QStringLiteral("Text Editor/Enable Popup Diagnostics"), QStringLiteral("Yes"));
    window->locateBookmark(window->buildController().buildLog()->result(0));
    EXPECT_EQ(activeEditor(), editor);
    EXPECT_EQ(editor->caret().line, 15);
    ASSERT_NE(KestCodeEdit::diagnosticPopup(), nullptr);
    editor->hideDiagnosticPopup();

    // A file opened after the build shows its marks at once.
    QPointer<KestCodeEdit> closed = editor;
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(closed.isNull());
    KestCodeEdit *reopened = openEditor("main.c");
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened->buffer().lineAt(15)->flags & CodeTextLine::ErrorMarker, 0u);
}

TEST_F(WindowLanguageHostTest, TheSyntaxCheckIsTheFlavoursIntoTheBuildLog)
{
    useUndeclaredNameOnLine16();
    loadSolution();
    KestCodeEdit *editor = openEditor("main.c");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->canCheckSyntax());
    editor->checkSyntax();
    EXPECT_EQ(system->checks, 1);
    ASSERT_GT(window->buildController().buildLog()->resultCount(), 0) << window->buildController().buildLog()->treeText().toStdString();
    EXPECT_EQ(window->buildController().buildLog()->result(0).location, path("main.c"));
    EXPECT_NE(editor->buffer().lineAt(15)->flags & CodeTextLine::ErrorMarker, 0u);
    // Headers and files outside the solution are not checked.
    KestCodeEdit *header = openEditor("inc/shapes.h");
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->canCheckSyntax());
    header->checkSyntax();
    EXPECT_EQ(system->checks, 1);
}

TEST_F(WindowLanguageHostTest, CodeTemplatesAreTheGuiBuildersInItsOrder)
{
    QDomDocument description;
    ASSERT_TRUE(description.setContent(QStringLiteral(
        "<menu><template name=\"Loop\"><key> for </key><expansion>for (|;;)\\n{\\n}</expansion></template>"
        "<template><expansion>if (|)</expansion></template></menu>")));
    KestPopupMenu menu;
    builder->iterateAndPopulate(&menu, description.documentElement().firstChild());
    const QList<TemplateItem> &items = builder->templates();
    const QList<CodeTemplate> templates = host->codeTemplates();
    ASSERT_EQ(templates.size(), items.size());
    ASSERT_GE(templates.size(), 2);
    const CodeTemplate &loop = templates[templates.size() - 2];
    EXPECT_EQ(loop.text, QStringLiteral("for"));
    EXPECT_EQ(loop.label, QStringLiteral("Loop"));
    EXPECT_EQ(loop.body, QStringLiteral("for (|;;)\n{\n}"));
    EXPECT_TRUE(templates.last().text.isEmpty());
    EXPECT_EQ(templates.last().body, QStringLiteral("if (|)"));
}
