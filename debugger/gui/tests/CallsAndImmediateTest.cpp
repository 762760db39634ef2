// The call stack, immediate and autos windows over the table debugger: frame sizes and stack
// use, the columns their settings ask for, parameters, icons and empty texts; the immediate
// window with and without a session; the autos line scan and the age of its rows.
#include "VariableTestSupport.h"

#include "debugger/gui/AutosWindow.h"
#include "debugger/gui/CallsWindow.h"
#include "debugger/gui/DebugImmediateWindow.h"
#include "ide/help/gui/ConsoleWidget.h"
#include "kit/KestListView.h"

#include <QHeaderView>
#include <QPainter>

namespace {

// Frames with a location each: the function, its file and line and the stack pointer.
class StackDebugger : public VariableDebugger {
public:
    struct Place {
        QString function;
        QString file;
        int line;
        unsigned stackPointer;
    };
    QList<Place> places;
    int wordBytes = 2;

    void setFrames(const QList<Place> &list)
    {
        places = list;
        frames.clear();
        for (int i = 0; i < list.size(); ++i) {
            auto frame = std::make_unique<Frame>();
            frame->setRegister(0, 0x4400 + unsigned(i) * 0x10);
            frame->setRegister(1, list[i].stackPointer);
            frames.push_back(std::move(frame));
        }
    }
    bool frameSourceLocation(Frame *frame, QString &program, FilePath &file, QString &function, int &line,
                             unsigned &callAddress, unsigned &stackPointer) override
    {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i].get() == frame) {
                const Place &place = places[int(i)];
                program = QStringLiteral("demo");
                file = place.file.isEmpty() ? FilePath() : FilePath(place.file);
                function = place.function;
                line = place.line;
                callAddress = unsigned(frame->registerValue(0));
                stackPointer = place.stackPointer;
                return !place.file.isEmpty();
            }
        return false;
    }
    int wordSize() override { return wordBytes; }
};

class CallsWindowTest : public VariableWindowTest {
protected:
    CallsWindowTest()
    {
        window->session = &stack;
        stack.setFrames({{QStringLiteral("leaf"), QStringLiteral("/src/main.c"), 40, 0x2F00},
                         {QStringLiteral("middle"), QStringLiteral("/src/main.c"), 48, 0x2F10},
                         {QStringLiteral("main"), QString(), 0, 0x2F40}});
        stack.setNumber(QStringLiteral("a"), 1);
        stack.setNumber(QStringLiteral("b"), 2);
        stack.parameters = QStringList{QStringLiteral("a"), QStringLiteral("b")};
        for (const char *key : {"Environment/Call Stack/Show Stack Usage", "Environment/Call Stack/Show Cumulative Stack Usage",
                                "Environment/Call Stack/Show Stack Usage In Bytes",
                                "Environment/Call Stack/Show Cumulative Stack Usage In Bytes",
                                "Environment/Call Stack/Most Recent At Top", "Environment/Call Stack/Show Parameter Names",
                                "Environment/Call Stack/Show Parameter Values", "Environment/Call Stack/Show Call Location"})
            setting(key, QStringLiteral("true"));
        setting("Environment/Call Stack/Show Parameter Types", QStringLiteral("false"));
        calls = new CallsWindow(QStringLiteral("&Call Stack"), QPixmap(), QStringLiteral("CallsWindow"), window.get(),
                                QStringLiteral("$ide_calls_window"), shell());
    }
    QStringList column(int index) const
    {
        QStringList texts;
        for (int i = 0; i < calls->listView()->topLevelItemCount(); ++i)
            texts << calls->listView()->topLevelItem(i)->text(index);
        return texts;
    }

    StackDebugger stack;
    CallsWindow *calls;
};

} // namespace

TEST_F(CallsWindowTest, FrameSizesAndStackUseComeFromNeighbouringStackPointersInEitherOrder)
{
    calls->refresh();
    const int size = calls->columnIndex(CallsWindow::FrameSize);
    const int used = calls->columnIndex(CallsWindow::StackUsed);
    ASSERT_GT(size, 0);
    EXPECT_EQ(column(size), QStringList({"16 bytes ", "48 bytes ", "0 bytes "}));
    EXPECT_EQ(column(used), QStringList({"64 bytes ", "48 bytes ", "0 bytes "}));
    EXPECT_EQ(column(0), QStringList({"leaf(a=1, b=2)", "middle(a=1, b=2)", "main(a=1, b=2)"}));
    EXPECT_EQ(calls->listView()->headerItem()->textAlignment(size) & Qt::AlignRight, int(Qt::AlignRight));

    setting("Environment/Call Stack/Most Recent At Top", QStringLiteral("false"));
    EXPECT_EQ(column(size), QStringList({"0 bytes ", "48 bytes ", "16 bytes "}));
    EXPECT_EQ(column(used), QStringList({"0 bytes ", "48 bytes ", "64 bytes "}));
}

TEST_F(CallsWindowTest, TheHeaderShowsOnlyForColumnsThatNeedItAndWordsDivideByTheWordSize)
{
    for (const char *key : {"Environment/Call Stack/Show Stack Usage", "Environment/Call Stack/Show Cumulative Stack Usage",
                            "Environment/Call Stack/Show Call Location", "Environment/Call Stack/Show Call Address"})
        setting(key, QStringLiteral("false"));
    setting("Environment/Call Stack/Show Stack Pointer", QStringLiteral("true"));
    EXPECT_TRUE(calls->listView()->isHeaderHidden()) << "the stack pointer alone shows no header";
    EXPECT_GT(calls->columnIndex(CallsWindow::StackPointer), 0);
    EXPECT_EQ(calls->columnIndex(CallsWindow::FrameSize), 0);
    EXPECT_EQ(CallsWindow::sizeText(6, false, 2), QStringLiteral("3 words "));
    EXPECT_EQ(CallsWindow::sizeText(6, true, 2), QStringLiteral("6 bytes "));
    setting("Environment/Call Stack/Show Call Address", QStringLiteral("true"));
    EXPECT_FALSE(calls->listView()->isHeaderHidden());
}

TEST_F(CallsWindowTest, AFrameWithoutAFileHasNoIconAndNoSource)
{
    calls->refresh();
    CallStackItem *main = calls->itemOfFrame(2);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->pixmap(0).isNull());
    EXPECT_EQ(main->text(calls->columnIndex(CallsWindow::File)), QString());
    EXPECT_FALSE(calls->itemOfFrame(0)->pixmap(0).isNull()) << "the program counter";
    EXPECT_EQ(calls->itemOfFrame(0)->text(calls->columnIndex(CallsWindow::File)), QStringLiteral("main.c : 40"));
    calls->listView()->setCurrentItem(main);
    calls->goToSource();
    calls->toggleBreakpoint();
    EXPECT_TRUE(window->selectedFrames.isEmpty());
    // Switching goes through the main window, which tells the window the selected frame.
    calls->listView()->setCurrentItem(calls->itemOfFrame(1));
    calls->switchToFrame();
    EXPECT_EQ(window->selectedFrames, QList<int>({1}));
    calls->highlightFrame(1);
    EXPECT_TRUE(calls->itemOfFrame(1)->selected);
    EXPECT_FALSE(calls->itemOfFrame(1)->pixmap(0).isNull()) << "the selected frame's icon";
}

TEST_F(CallsWindowTest, TheEmptyListSaysWhy)
{
    calls->refresh();
    calls->reset();
    EXPECT_EQ(calls->listView()->topLevelItemCount(), 0);
    window->state = DockHost::Stopped;
    stack.setFrames({});
    calls->refresh();
    EXPECT_EQ(calls->listView()->emptyText(), QStringLiteral("No selected context"));
    window->connected = false;
    calls->refresh();
    EXPECT_EQ(calls->listView()->emptyText(), QStringLiteral("No target connection"));
}

TEST(CallsWindowIcons, TheOverlayKeepsOpaquePixelsOfBothIconsCentred)
{
    kitTestApp();
    QImage under(16, 16, QImage::Format_ARGB32);
    under.fill(Qt::transparent);
    under.setPixel(0, 0, qRgba(255, 0, 0, 255));
    under.setPixel(1, 0, qRgba(255, 0, 0, 128));
    QImage over(8, 8, QImage::Format_ARGB32);
    over.fill(Qt::transparent);
    over.setPixel(0, 0, qRgba(0, 0, 255, 255));
    const QImage result = CallsWindow::overlayPixmap(QPixmap::fromImage(under), QPixmap::fromImage(over)).toImage();
    EXPECT_EQ(result.size(), QSize(16, 16));
    EXPECT_EQ(result.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(result.pixel(1, 0)), 0) << "a half-transparent pixel is left out";
    EXPECT_EQ(result.pixel(4, 4), qRgba(0, 0, 255, 255)) << "the frame icon centred";
    // Without an alpha channel every pixel of the frame icon is drawn.
    QImage plain(4, 4, QImage::Format_RGB32);
    plain.fill(qRgb(0, 255, 0));
    const QImage opaque = CallsWindow::overlayPixmap(QPixmap::fromImage(under), QPixmap::fromImage(plain)).toImage();
    EXPECT_EQ(opaque.pixel(7, 7), qRgb(0, 255, 0) | 0xFF000000u);
}

// ---- The immediate window

namespace {

class ImmediateWindowTest : public VariableWindowTest {
protected:
    ImmediateWindowTest()
    {
        immediate = new DebugImmediateWindow(QStringLiteral("&Immediate"), QPixmap(), QStringLiteral("DebugImmediateWindow"),
                                             window.get(), QStringLiteral("$ide_immediate_window"), shell());
    }
    // The lines printed for the line typed, up to the new prompt.
    QString enter(const QString &text)
    {
        ConsoleWidget *console = immediate->console();
        const int before = console->lineCount();
        console->setInput(text, int(text.size()));
        console->submitInput();
        QStringList printed;
        for (int line = before; line < console->lineCount() - 1; ++line)
            printed << console->lineText(line);
        return printed.join(u'\n');
    }
    DebugImmediateWindow *immediate;
};

} // namespace

TEST_F(ImmediateWindowTest, WithoutASessionTheLineIsAConstantExpression)
{
    window->state = DockHost::Idle;
    EXPECT_EQ(enter(QStringLiteral("1+2")), QStringLiteral("3"));
    EXPECT_EQ(enter(QStringLiteral("counter")), QString()) << "an identifier prints nothing";
    EXPECT_EQ(immediate->console()->prompt(), QStringLiteral(">"));
    EXPECT_TRUE(immediate->console()->isInputActive());
    EXPECT_EQ(immediate->defaultDockSite(QStringLiteral("Debug")), QStringLiteral("DockBottom"));
}

// The history is an internal setting; the next window over the same settings (the next run)
// recalls what was typed.
TEST_F(ImmediateWindowTest, TheTypedLinesComeBackInTheNextWindow)
{
    window->state = DockHost::Idle;
    EXPECT_TRUE(immediate->console()->history().isEmpty());
    enter(QStringLiteral("1+2"));
    enter(QStringLiteral("0x10"));
    auto *next = new DebugImmediateWindow(QStringLiteral("&Immediate"), QPixmap(), QStringLiteral("DebugImmediateWindow"),
                                          window.get(), QStringLiteral("$ide_immediate_window"), shell());
    EXPECT_EQ(next->console()->history(), immediate->console()->history());
    EXPECT_EQ(next->console()->history().size(), 2);
    EXPECT_TRUE(next->console()->history().contains(QStringLiteral("1+2")));
}

TEST_F(ImmediateWindowTest, InASessionStructuresPrintTheirMembersAndLongArraysAreCut)
{
    debugger.setNumber(QStringLiteral("r.a"), 1);
    debugger.setNumber(QStringLiteral("r.b"), 2);
    debugger.setStructure(QStringLiteral("r"), QStringLiteral("struct r"), {QStringLiteral("a"), QStringLiteral("b")});
    debugger.setArray(QStringLiteral("v"), 8);
    setting("Environment/Debugger/Maximum Array Elements Displayed", QStringLiteral("3"));
    EXPECT_EQ(enter(QStringLiteral("r")), QStringLiteral("{a=1, b=2}"));
    EXPECT_EQ(enter(QStringLiteral("v")), QStringLiteral("[0, 1, 2, 3,...]"));
    EXPECT_EQ(enter(QStringLiteral("nothing")), QStringLiteral("unknown name 'nothing'"));
    EXPECT_EQ(immediate->console()->prompt(), QStringLiteral(">"));
}

// ---- Autos

TEST(AutosLineScanner, FindsNamesMemberChainsAndIndexesButNotCalls)
{
    const struct {
        const char *line;
        QStringList expected;
    } cases[] = {
        {"a.b[0].c = x + f(y)", {"a", "a.b", "a.b[0]", "a.b[0].c", "x", "y"}},
        {"a[i]", {"a", "i"}},
        {"p->x", {"p", "x"}},
        {"f();", {}},
        {"total += outer(i);", {"total", "i"}},
        {"  (count)  ", {"count"}},
        {"x1 = 0x10 + 3u;", {"x1"}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AutosLineScanner(QLatin1String(c.line)).expressions(), c.expected) << c.line;
}

namespace {

class AutosWindowTest : public VariableWindowTest {
protected:
    AutosWindowTest()
    {
        for (const char *name : {"a", "b", "c", "x"})
            debugger.setNumber(QLatin1String(name), 1);
        autos = new AutosWindow(QStringLiteral("&Autos"), QPixmap(), QStringLiteral("AutosWindow"), window.get(),
                                QStringLiteral("$ide_autos_window"), shell());
        autos->currentLineText = [this] { return line; };
    }
    QStringList shown() const
    {
        QStringList names;
        for (VariableViewItem *row : autos->autosView()->topRows())
            names << row->text(0);
        names.sort();
        return names;
    }
    void stopAt(const QString &text)
    {
        line = text;
        autos->markForUpdate();
        autos->refresh();
    }
    QString line;
    AutosWindow *autos;
};

} // namespace

TEST_F(AutosWindowTest, ARowStaysOneStopAfterItsLineAndGoesAtTheNext)
{
    stopAt(QStringLiteral("a = 1;"));
    EXPECT_EQ(shown(), QStringList({"a"}));
    stopAt(QStringLiteral("b = 2;"));
    EXPECT_EQ(shown(), QStringList({"a", "b"}));
    stopAt(QStringLiteral("c = 3;"));
    EXPECT_EQ(shown(), QStringList({"b", "c"}));
}

TEST_F(AutosWindowTest, AVariableUsedOnLineAfterLineStays)
{
    for (const char *text : {"x = a;", "x = b;", "x = c;", "x++;"})
        stopAt(QLatin1String(text));
    EXPECT_TRUE(shown().contains(QStringLiteral("x"))) << shown().join(u' ').toStdString();
}

TEST_F(AutosWindowTest, UnknownNamesAreLeftOutAndWithoutKeptRowsTheListStartsOver)
{
    stopAt(QStringLiteral("a = unknown;"));
    EXPECT_EQ(shown(), QStringList({"a"}));
    line = QStringLiteral("b = 1;");
    autos->refresh();
    EXPECT_EQ(shown(), QStringList({"b"})) << "not kept: every row went first";
    autos->reset();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(autos->autosView()->emptyText(), QStringLiteral("Not debugging"));
}
