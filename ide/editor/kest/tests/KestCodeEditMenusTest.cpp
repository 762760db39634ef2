// The IDE editor's menus and commands: the context menu by libclang, IDE state and the word at
// the caret, argument texts, the bookmarks and breakpoints menus, mouse chords, the margin click,
// the mini toolbar, markup tags, the window commands, web queries and the disk comparison.

#include "KestEditTestSupport.h"

#include "ide/commands/KestAction.h"
#include "ide/language/ClangInterface.h"
#include "ide/language/tests/FakeClang.h"
#include "kit/KestPopupMenu.h"
#include "kit/PaletteStrip.h"
#include "kit/WidgetStrip.h"
#include "testing/FakeDebugger.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>

namespace {

// Runs the look on the popup that opens next and closes it (all its parent menus with it).
void inspectNextPopup(std::function<void(QMenu *)> look)
{
    QTimer::singleShot(0, [look] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        look(menu);
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
}

// Item texts of a menu, "-" for separators, "[title]" for submenus.
QStringList itemTexts(const QMenu *menu)
{
    QStringList texts;
    if (!menu)
        return texts;
    for (QAction *item : menu->actions()) {
        if (item->isSeparator())
            texts << QStringLiteral("-");
        else if (item->menu())
            texts << QLatin1Char('[') + item->text() + QLatin1Char(']');
        else
            texts << (item->objectName().isEmpty() ? item->text() : item->objectName());
    }
    return texts;
}

QMenu *submenu(const QMenu *menu, const QString &title)
{
    for (QAction *item : menu->actions())
        if (item->menu() && item->text() == title)
            return item->menu();
    return nullptr;
}

// A clang service that is present; busy when told.
struct IdleClang : FakeClang {
    bool busy = false;
    bool isBusy() override { return busy; }
};

struct ClangInstalled {
    explicit ClangInstalled(ClangInterface *service) { setClangService(service); }
    ~ClangInstalled() { setClangService(nullptr); }
};

struct RecordingWindows : WatchWindowInterface, MemoryWindowInterface, BreakpointWindowInterface,
                          DiffDialogInterface {
    QStringList calls;
    void addWatch(const FilePath &file, int line, const QString &expression, bool show) override
    {
        calls << QStringLiteral("watch %1:%2 %3 %4").arg(file.fileName()).arg(line).arg(expression).arg(show);
    }
    void removeWatch(const QString &expression) override { calls << QStringLiteral("unwatch ") + expression; }
    void quickWatch(QWidget *, const FilePath &file, int line, const QString &expression) override
    {
        calls << QStringLiteral("quick %1:%2 %3").arg(file.fileName()).arg(line).arg(expression);
    }
    void showMemory(const QString &address, const QString &size) override
    {
        calls << QStringLiteral("memory %1 / %2").arg(address, size);
    }
    int breakpointState(const FilePath &, int, bool *) override { return state; }
    void setBreakpointState(const FilePath &, int line, int wanted) override
    {
        calls << QStringLiteral("state %1 %2").arg(line).arg(wanted);
    }
    void addExpressionBreakpoint(const FilePath &file, int line, const QString &expression) override
    {
        calls << QStringLiteral("expression %1:%2 %3").arg(file.fileName()).arg(line).arg(expression);
    }
    void editBreakpoint(const FilePath &file, int line) override
    {
        calls << QStringLiteral("edit %1:%2").arg(file.fileName()).arg(line);
    }
    void compare(QWidget *, const QString &leftTitle, const QString &rightTitle, const QStringList &leftLines,
                 const QStringList &rightLines, const QString &heading) override
    {
        calls << heading << leftTitle << rightTitle << leftLines.join('|') << rightLines.join('|');
    }
    int state = 1;
};

// Stands in for the desktop's browser.
class UrlReceiver : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class MenusTest : public KestEditTest {
protected:
    KestCodeEdit *shownEditor(const QString &text)
    {
        window->show();
        KestCodeEdit *editor = makeEditor();
        editor->setFileName(FilePath(files.filePath("main.c")), true);
        editor->setText(text);
        window->editorController().addEditor(editor, nullptr);
        QApplication::processEvents();
        return editor;
    }
    QStringList contextMenu(KestCodeEdit *editor, std::function<void(QMenu *)> more = {})
    {
        QStringList texts;
        inspectNextPopup([&](QMenu *menu) {
            texts = itemTexts(menu);
            if (more)
                more(menu);
        });
        const QPoint at(editor->textLeft() + 20, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor->mapToGlobal(at));
        editor->showContextMenu(&event);
        return texts;
    }
};

} // namespace

TEST(KestCodeEditArguments, SimplifiedCutAndQuoted)
{
    EXPECT_EQ(KestCodeEdit::commandArgument(QString()), QString());
    EXPECT_EQ(KestCodeEdit::commandArgument("  \t "), QString());
    EXPECT_EQ(KestCodeEdit::commandArgument(" a \n  b "), "\"a b\"");
    EXPECT_EQ(KestCodeEdit::commandArgument("abcdefghijklmnopqrstuvwxy"), "\"abcdefghijklmnopqrst...\"");
    EXPECT_EQ(KestCodeEdit::commandArgument("abcdefghijklmnopqrst"), "\"abcdefghijklmnopqrst\"");
}

TEST_F(MenusTest, ContextMenuFollowsLibclangAndTheIdeState)
{
    KestCodeEdit *editor = shownEditor(QStringLiteral("int counter = 0;"));
    editor->moveCaretTo({0, 5});
    IdleClang clang;

    const struct {
        bool clangPresent;
        bool clangBusy;
        int state;
        bool definitions;
        bool runToCursor;
        bool quickWatch;
        bool addWatch;
    } cases[] = {
        {true, false, 0, true, false, false, true},
        {true, true, 0, false, false, false, true},
        {false, false, 2, false, false, true, true},
        {true, false, 3, true, true, true, true},
        {false, false, 1, false, false, false, true},
    };
    for (const auto &c : cases) {
        ClangInstalled installed(c.clangPresent ? &clang : nullptr);
        clang.busy = c.clangBusy;
        window->statusControl->recordState(c.state);
        const QStringList texts = contextMenu(editor);
        EXPECT_EQ(texts.contains("EditGoToDefinition"), c.definitions) << c.state;
        EXPECT_EQ(texts.contains("[Go to &Included File]"), c.definitions);
        EXPECT_EQ(texts.contains("[Go to &Function]"), c.definitions);
        EXPECT_EQ(texts.contains("Debug.RunToCursor"), c.runToCursor) << c.state;
        EXPECT_EQ(texts.contains("DebugQuickWatch"), c.quickWatch) << c.state;
        EXPECT_EQ(texts.contains("Go To Disassembly"), c.quickWatch) << c.state;
        EXPECT_EQ(texts.contains("DebugAddToWatch"), c.addWatch);
        EXPECT_TRUE(texts.contains("EditFindReferences"));
        EXPECT_TRUE(texts.contains("[Find E&xtras]"));
        EXPECT_TRUE(texts.contains("BreakpointToggle"));
        EXPECT_TRUE(texts.contains("Compare To Dis&k Copy"));
        EXPECT_TRUE(texts.contains("[Option&s]"));
        EXPECT_FALSE(texts.contains("Edit Breakpoint..."));
    }
}

TEST_F(MenusTest, EmptyWordOmitsTheItemsThatNeedIt)
{
    KestCodeEdit *editor = shownEditor(QStringLiteral("int counter = 0;   "));
    editor->moveCaretTo({0, 17});
    window->statusControl->recordState(3);
    FakeDebugger debugger;
    window->session = &debugger;
    const QStringList texts = contextMenu(editor);
    EXPECT_TRUE(texts.contains("Debug.RunToCursor"));
    EXPECT_TRUE(texts.contains("Edit Breakpoint..."));
    for (const char *absent : {"DebugQuickWatch", "DebugAddToWatch", "SetExpressionBreakpoint", "EditFindReferences",
                               "[Find E&xtras]", "Go To Disassembly"})
        EXPECT_FALSE(texts.contains(absent)) << absent;
    window->session = nullptr;
}

TEST_F(MenusTest, ArgumentsAreSetWhileTheMenuIsOpenAndClearedAfter)
{
    KestCodeEdit *editor = shownEditor(QStringLiteral("x = abcdefghijklmnopqrstuvwxyz;"));
    editor->selectRange({0, 4}, {0, 29});
    QString quick;
    QString references;
    contextMenu(editor, [&](QMenu *) {
        quick = GUIBuilder::findCommand("DebugQuickWatch")->textArgument();
        references = GUIBuilder::findCommand("EditFindReferences")->textArgument();
    });
    // A selection of 25 characters, and the 26-character word at the caret for the find commands.
    EXPECT_EQ(quick, "\"abcdefghijklmnopqrst...\"");
    EXPECT_EQ(references, "\"abcdefghijklmnopqrst...\"");
    EXPECT_TRUE(GUIBuilder::findCommand("DebugQuickWatch")->textArgument().isEmpty());
    EXPECT_TRUE(GUIBuilder::findCommand("EditFindInDocument")->textArgument().isEmpty());
}

TEST_F(MenusTest, MenuKeyOpensTheContextMenuAtTheCaret)
{
    KestCodeEdit *editor = shownEditor(QStringLiteral("int counter;"));
    editor->moveCaretTo({0, 6});
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        QString name;
        bool opened = false;
        // The menu opens once the event loop is back, so the look is queued after it.
        QTest::keyClick(editor, key, modifiers);
        inspectNextPopup([&](QMenu *menu) {
            opened = menu != nullptr;
            name = menu ? menu->objectName() : QString();
        });
        QTRY_VERIFY_WITH_TIMEOUT(opened, 5000);
        EXPECT_EQ(name, "CodeEditContextMenu");
    }
    EXPECT_EQ(editor->buffer().lineText(0), "int counter;");
}

TEST_F(MenusTest, OptionsSubmenuOffersSizesHighlightingEncodingsAndLineEndings)
{
    KestCodeEdit *editor = shownEditor(QStringLiteral("int x;"));
    editor->setLineEndingLF();
    QStringList options;
    QStringList endings;
    QStringList highlighting;
    contextMenu(editor, [&](QMenu *menu) {
        QMenu *o = submenu(menu, "Option&s");
        ASSERT_NE(o, nullptr);
        options = itemTexts(o);
        QMenu *e = submenu(o, "Line &Endings");
        ASSERT_NE(e, nullptr);
        for (QAction *item : e->actions())
            endings << item->text() + (item->isChecked() ? "*" : "");
        highlighting = itemTexts(submenu(o, "Syntax &Highlighting"));
    });
    for (const char *expected : {"EditToggleVisibleWhitespace", "[&Text Size]", "[Ta&b Size]", "[Syntax &Highlighting]",
                                 "[Code &Formatting]", "[Text Encoding]", "[Line &Endings]", "EditProperties"})
        EXPECT_TRUE(options.contains(expected)) << expected;
    EXPECT_EQ(endings, QStringList({"&Windows\t(CR, LF)", "&Unix\t(LF)*", "&OS-9\t(CR)"}));
    ASSERT_FALSE(highlighting.isEmpty());
    EXPECT_EQ(highlighting.first(), "&None");
}

TEST_F(MenusTest, BookmarksMenuListsBookmarkedLinesAndMovesTheCaret)
{
    KestCodeEdit *editor = shownEditor(QString("line\n").repeated(20));
    editor->bookmarksPopup()->popup(QPoint(0, 0));
    EXPECT_EQ(itemTexts(editor->bookmarksPopup()).first(), "(No Bookmarks)");
    EXPECT_FALSE(editor->bookmarksPopup()->actions().first()->isEnabled());
    EXPECT_TRUE(itemTexts(editor->bookmarksPopup()).contains("BookmarkClearAll"));
    editor->bookmarksPopup()->close();

    editor->setBookmark(11, 3);
    editor->setBookmark(12, 4);
    editor->setBookmark(2, 4);
    editor->bookmarksPopup()->popup(QPoint(0, 0));
    const QList<QAction *> items = editor->bookmarksPopup()->actions();
    EXPECT_EQ(itemTexts(editor->bookmarksPopup()).mid(0, 4), QStringList({"Line 3", "Line 12", "Line 13", "-"}));
    items[1]->trigger();
    editor->bookmarksPopup()->close();
    EXPECT_EQ(editor->caret().line, 11);
}

TEST_F(MenusTest, BreakpointsMenuListsLinesWithBreakpoints)
{
    RecordingWindows windows;
    windows.state = 1;
    window->windows.breakpoints = &windows;
    KestCodeEdit *editor = shownEditor(QStringLiteral("a\nb\nc"));
    editor->breakpointsPopup()->popup(QPoint(0, 0));
    EXPECT_EQ(itemTexts(editor->breakpointsPopup()), QStringList({"(No Breakpoints)", "-", "BreakpointDeleteAll"}));
    editor->breakpointsPopup()->close();
    windows.state = 3;
    editor->linesChanged();
    editor->breakpointsPopup()->popup(QPoint(0, 0));
    EXPECT_EQ(itemTexts(editor->breakpointsPopup()).mid(0, 3), QStringList({"Line 1", "Line 2", "Line 3"}));
    editor->breakpointsPopup()->close();
}

TEST_F(MenusTest, MouseChordsMapToCommandsWithTheDefaults)
{
    const struct {
        int chord;
        const char *command;
    } defaults[] = {{1, ""},  {4, "EditFindInclude"},   {5, ""},  {6, ""},
                    {7, ""},  {8, ""},                  {9, "EditGoToDefinition"},
                    {10, "EditFindMethod"}, {11, "EditFindReferences"}, {2, ""}};
    for (const auto &c : defaults)
        EXPECT_EQ(KestCodeEdit::mouseChordAction(c.chord), QString::fromLatin1(c.command)) << c.chord;

    const struct {
        const char *choice;
        const char *command;
    } choices[] = {{"Paste", "EditPaste"},           {"Go To Definition", "EditGoToDefinition"},
                   {"Find References", "EditFindReferences"}, {"Find in Solution", "EditFindInSolution"},
                   {"Find Help", "HelpF1Help"},      {"Go To Method", "EditFindMethod"},
                   {"Go To Include", "EditFindInclude"}, {"Default", ""}};
    for (const auto &c : choices) {
        setSetting("Environment/Project Explorer/Ctrl+Right Click Action", c.choice);
        EXPECT_EQ(KestCodeEdit::mouseChordAction(8), QString::fromLatin1(c.command)) << c.choice;
    }
}

// Chords clicked through the window as a user clicks them: a right-button chord runs its command
// and no context menu follows; the navigation chords open their menus at the pointer and run no
// command.
TEST_F(MenusTest, ClickedChordsRunTheirCommandOnly)
{
    KestCodeEdit *editor = shownEditor(QStringLiteral("#include \"a.h\"\nint f(void) { return 0; }\n"));
    QWidget *top = editor->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    QStringList popups;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popups << popup->objectName() + u'@' + QString::number(popup->pos().x()) + u','
                          + QString::number(popup->pos().y());
            popup->close();
        }
    });
    probe.start(20);
    auto click = [&](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &at) {
        QTest::mouseClick(top->windowHandle(), button, modifiers, editor->mapTo(top, at));
        QTest::qWait(150);
    };
    const QPoint onText(editor->textLeft() + 30, editor->lineHeight() + 2);

    QAction *references = GUIBuilder::findCommand("EditFindReferences");
    ASSERT_NE(references, nullptr);
    QSignalSpy found(references, &QAction::triggered);
    click(Qt::RightButton, Qt::AltModifier, onText);
    EXPECT_EQ(found.size(), 1);
    EXPECT_TRUE(popups.isEmpty()) << popups.join(u' ').toStdString();

    // A plain right click still has its context menu.
    click(Qt::RightButton, Qt::NoModifier, onText);
    EXPECT_EQ(popups.size(), 1);
    popups.clear();

    QAction *include = GUIBuilder::findCommand("EditFindInclude");
    ASSERT_NE(include, nullptr);
    QSignalSpy commanded(include, &QAction::triggered);
    click(Qt::MiddleButton, Qt::ShiftModifier, onText);
    EXPECT_EQ(commanded.size(), 0);
    ASSERT_EQ(popups.size(), 1);
    const QPoint pointer = editor->mapToGlobal(onText);
    EXPECT_EQ(popups.first(), u'@' + QString::number(pointer.x()) + u',' + QString::number(pointer.y()))
        << "the includes menu opens at the pointer";
    probe.stop();
}

TEST_F(MenusTest, AltClickInTheMarginOffersThePaletteOnlyOnLinesThatExist)
{
    KestCodeEdit *editor = shownEditor(QStringLiteral("a\nb\nc"));
    bool opened = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            opened = true;
            if (auto *palette = menu->findChild<PaletteStrip *>())
                if (QToolButton *red = palette->button(QStringLiteral("Red")))
                    red->click();
            menu->close();
        }
    });
    probe.start(20);
    const int below = (editor->lineCount() + 2) * editor->lineHeight();
    QTest::mouseClick(editor, Qt::LeftButton, Qt::AltModifier, QPoint(4, below));
    QTest::qWait(100);
    EXPECT_FALSE(opened);

    QTest::mouseClick(editor, Qt::LeftButton, Qt::AltModifier, QPoint(4, editor->lineHeight() + 2));
    QTest::qWait(100);
    EXPECT_TRUE(opened);
    EXPECT_EQ(editor->buffer().lineAt(1)->bookmarkColour(), colorIdForName(QStringLiteral("Red")));
    probe.stop();
}

TEST_F(MenusTest, MarginClickTogglesTheBreakpointOfTheLine)
{
    RecordingWindows windows;
    window->windows.breakpoints = &windows;
    KestCodeEdit *editor = shownEditor(QStringLiteral("a\nb\nc"));
    windows.state = 1;
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(4, editor->lineHeight() * 2 + 2));
    windows.state = 2;
    editor->linesChanged();
    QTest::mouseClick(editor, Qt::LeftButton, Qt::ControlModifier, QPoint(4, 2));
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(4, 2));
    EXPECT_EQ(windows.calls, QStringList({"state 3 2", "state 1 3", "state 1 1"}));
}

TEST_F(MenusTest, MarkupTagsSurroundTheSelection)
{
    KestCodeEdit *editor = shownEditor(QStringLiteral("say hello now"));
    const struct {
        void (KestCodeEdit::*command)();
        const char *result;
    } cases[] = {{&KestCodeEdit::bold, "say <b>hello</b> now"},        {&KestCodeEdit::italic, "say <i>hello</i> now"},
                 {&KestCodeEdit::underline, "say <u>hello</u> now"},   {&KestCodeEdit::superscript, "say <sup>hello</sup> now"},
                 {&KestCodeEdit::subscript, "say <sub>hello</sub> now"}, {&KestCodeEdit::bulletList, "say <ul>hello</ul> now"},
                 {&KestCodeEdit::numberedList, "say <ol>hello</ol> now"}, {&KestCodeEdit::listItem, "say <li>hello</li> now"},
                 {&KestCodeEdit::heading1, "say <h1>hello</h1> now"},  {&KestCodeEdit::heading6, "say <h6>hello</h6> now"},
                 {&KestCodeEdit::horizontalLine, "say <hr/> now"}};
    for (const auto &c : cases) {
        editor->setText(QStringLiteral("say hello now"));
        editor->selectRange({0, 4}, {0, 9});
        (editor->*c.command)();
        EXPECT_EQ(editor->buffer().lineText(0), QString::fromLatin1(c.result));
    }
}

TEST_F(MenusTest, WindowCommandsHandTheExpressionToTheirWindows)
{
    RecordingWindows windows;
    window->windows.watches = &windows;
    window->windows.memory = &windows;
    window->windows.breakpoints = &windows;
    KestCodeEdit *editor = shownEditor(QStringLiteral("a\nint counter;"));
    editor->moveCaretTo({1, 6});
    window->statusControl->recordState(3);
    editor->addToWatch();
    window->statusControl->recordState(0);
    editor->addToWatch();
    editor->removeFromWatch();
    editor->quickWatch();
    editor->locateMemory();
    editor->setExpressionBreakpoint();
    editor->editBreakpoint();
    EXPECT_EQ(windows.calls, QStringList({"watch main.c:2 counter 1", "watch main.c:2 counter 0",
                                          "unwatch counter", "quick main.c:2 counter",
                                          "memory &counter / sizeof counter", "expression main.c:2 counter",
                                          "edit main.c:2"}));

    // Without the windows the commands do nothing.
    window->windows = KestEditorWindows();
    editor->addToWatch();
    editor->locateMemory();
    editor->compareToDisk();
    EXPECT_EQ(windows.calls.size(), 7);
}

TEST_F(MenusTest, CompareToDiskGivesTheEditorAndDiskLinesAndTheTitle)
{
    RecordingWindows windows;
    window->windows.diff = &windows;
    const QString path = files.filePath("blink.c");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("one\ntwo\n");
    }
    window->show();
    KestCodeEdit *editor = makeEditor();
    ASSERT_TRUE(editor->load(FilePath(path)));
    editor->moveCaretTo({1, 0});
    editor->insertAtCaret(QStringLiteral("new "));
    editor->compareToDisk();
    EXPECT_EQ(windows.calls, QStringList({"Comparing editor copy of blink.c and disk copy", "blink.c (in editor)",
                                          "blink.c (on disk)", "one|new two|", "one|two|"}));
    delete editor;
}

TEST_F(MenusTest, WebQueryOpensTheEncodedAddressForTheWordAtTheCaret)
{
    UrlReceiver receiver;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &receiver, "open");
    KestCodeEdit *editor = shownEditor(QStringLiteral("call printf now"));
    editor->moveCaretTo({0, 7});
    editor->executeQuery(QStringLiteral("https://search.example/?q=%1"));
    editor->setText(QStringLiteral("a & b"));
    editor->selectRange({0, 0}, {0, 5});
    editor->executeQuery(QStringLiteral("https://search.example/?q=%1"));
    // A blank line gives nothing to search for.
    editor->setText(QStringLiteral("   "));
    editor->clearSelectionRange();
    editor->moveCaretTo({0, 1});
    editor->executeQuery(QStringLiteral("https://search.example/?q=%1"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(receiver.opened.size(), 2);
    EXPECT_EQ(receiver.opened[0].query(QUrl::FullyDecoded), "q=printf");
    EXPECT_EQ(receiver.opened[1].toString(QUrl::FullyEncoded), "https://search.example/?q=a%20%26%20b");
}

TEST_F(MenusTest, MiniToolbarOffersCommandsBySelectionAndState)
{
    setSetting("Text Editor/Mini Toolbar", "Yes");
    KestCodeEdit *editor = shownEditor(QStringLiteral("first line\nsecond line"));
    const QPoint start(editor->textLeft() + 2, 2);
    const QPoint end(editor->textLeft() + 5 * editor->charWidth(), 2);
    QTest::mousePress(editor, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(editor, end);
    QTest::mouseRelease(editor, Qt::LeftButton, Qt::NoModifier, end);
    WidgetStrip *strip = editor->miniToolbar();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->objectName(), "EditorHUD");
    auto onStrip = [&](const char *name) {
        for (QToolButton *button : GUIBuilder::findCommand(name)->buttons())
            if (button && strip->isAncestorOf(button))
                return true;
        return false;
    };
    for (const char *name : {"EditGoToDefinition", "EditGoToDeclaration", "EditFindNextSelected", "HTMLBold",
                             "HTMLItalic", "HTMLUnderline"})
        EXPECT_TRUE(onStrip(name)) << name;
    for (const char *name : {"DebugQuickWatch", "EditIndent"})
        EXPECT_FALSE(onStrip(name)) << name;

    // A click elsewhere takes it away.
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(editor->textLeft() + 2, editor->lineHeight() + 2));
    EXPECT_EQ(editor->miniToolbar(), nullptr);
    setSetting("Text Editor/Mini Toolbar", "No");
    QTest::mousePress(editor, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(editor, end);
    QTest::mouseRelease(editor, Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_EQ(editor->miniToolbar(), nullptr);
}

#include "KestCodeEditMenusTest.moc"
