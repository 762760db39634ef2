// The embedded window's load files: downloads in one target operation in address order,
// refused before anything is touched when two files overlap; verification with its questions;
// the load-file views and the dumps of the suite's own files; the emulation-module windows and
// commands; STAPL scripts run from the window.
#include "testing/IdeSession.h"

#include "core/HException.h"
#include "debugger/AddressMap.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/EditorController.h"
#include "properties/EnvironmentPropertyValue.h"
#include "debugger/gui/BreakpointListItem.h"
#include "debugger/gui/BreakpointWindow.h"
#include "debugger/gui/VerifyDiffDialog.h"
#include "ide/help/gui/TextView.h"
#include "ide/windows/SimpleTextDiffWidget.h"
#include "target/TargetMemoryInterface.h"
#include "target/simulator/MSP430DeviceLibrary.h"
#include "target/simulator/MSP430DeviceList.h"
#include "target/gui/EEMPlaceholderWindow.h"
#include "target/gui/LoadFileDisassemblyCodeEdit.h"
#include "target/gui/VobjDisassemblyCodeEdit.h"
#include "target/testsupport/FakeLoadFile.h"
#include "target/testsupport/FakeTarget.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A target that records what a download asks of it, in order.
class DownloadRecordingTarget : public FakeTarget {
public:
    using FakeTarget::FakeTarget;
    void checkLoadFile(LoadFileInterface *file) override
    {
        calls.push_back("check " + nameOf(file));
        FakeTarget::checkLoadFile(file);
    }
    void eraseLoadFile(LoadFileInterface *file, const QString &name, bool useModified, bool differential) override
    {
        calls.push_back("erase " + nameOf(file));
        FakeTarget::eraseLoadFile(file, name, useModified, differential);
    }
    void downloadLoadFile(LoadFileInterface *file, const QString &name, bool useModified, bool differential) override
    {
        calls.push_back("download " + nameOf(file));
        FakeTarget::downloadLoadFile(file, name, useModified, differential);
    }
    bool verifyLoadFile(LoadFileInterface *file, const QString &name, bool useModified, bool rangesOnly) override
    {
        calls.push_back("verify " + nameOf(file));
        return FakeTarget::verifyLoadFile(file, name, useModified, rangesOnly);
    }
    void programmingDone() override { calls.push_back("programmingDone"); }
    std::string nameOf(LoadFileInterface *file) const
    {
        for (const auto &[known, name] : names)
            if (known == file)
                return name;
        return "?";
    }
    std::vector<std::pair<LoadFileInterface *, std::string>> names;
};

struct TwoFiles {
    FakeLoadFile low, high;
    ProjectLoadFiles list;
};

// The calls of the target from the first operation on, without the frame's own device calls.
std::vector<std::string> downloadCalls(const FakeTarget &target)
{
    std::vector<std::string> calls;
    for (const std::string &call : target.calls)
        if (call.rfind("reset", 0) != 0 && call.rfind("connect", 0) != 0)
            calls.push_back(call);
    return calls;
}

// An Intel-hex image of MSP430 code from the independent assembler and object copier.
QString llvmHexImage(const QString &directory, const char *source)
{
    const QString s = directory + QStringLiteral("/code.s");
    const QString o = directory + QStringLiteral("/code.o");
    const QString hex = directory + QStringLiteral("/code.hex");
    QFile file(s);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(source);
    file.close();
    if (QProcess::execute(QStringLiteral("llvm-mc-14"),
                          {QStringLiteral("-triple=msp430"), QStringLiteral("-filetype=obj"), s, QStringLiteral("-o"), o})
        != 0)
        return QString();
    if (QProcess::execute(QStringLiteral("llvm-objcopy-14"), {QStringLiteral("-O"), QStringLiteral("ihex"), o, hex}) != 0)
        return QString();
    return hex;
}

// The instruction addresses the independent disassembler reports for the object.
std::vector<uint32_t> llvmInstructionAddresses(const QString &object)
{
    QProcess dump;
    dump.start(QStringLiteral("llvm-objdump-14"), {QStringLiteral("-d"), object});
    dump.waitForFinished();
    std::vector<uint32_t> addresses;
    for (const QString &line : QString::fromLocal8Bit(dump.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^\\s*([0-9a-f]+):\\s")).match(line);
        if (match.hasMatch())
            addresses.push_back(match.captured(1).toUInt(nullptr, 16));
    }
    return addresses;
}

template <class View> View *openedView(KestrumWindow &window, const QString &path)
{
    for (View *view : window.findChildren<View *>())
        if (view->path() == path)
            return view;
    return nullptr;
}

} // namespace

TEST(LoadFiles, ADownloadErasesThenProgramsEachFileInAddressOrderAndVerifiesWhenAsked)
{
    IdeSession ide;
    RecordingHelperFunctions helpers;
    DownloadRecordingTarget target(&helpers, QStringLiteral("Recording Target"));
    ide.window().connectTargetInterface(&target, false);
    ASSERT_EQ(ide.window().connectedTarget(), &target);

    TwoFiles files;
    files.high.addSection("high", 0x5000, patternBytes(16));
    files.low.addSection("low", 0x4400, patternBytes(16, 7));
    target.names = {{&files.low, "low"}, {&files.high, "high"}};
    // The project's order (additional files first) is not the address order.
    files.list = {LoadFileListEntry{&files.high, QStringLiteral("high.hex"), 0},
                  LoadFileListEntry{&files.low, QStringLiteral("low.hex"), 0}};

    const struct {
        const char *verification;
        std::vector<std::string> calls;
    } cases[] = {
        {"No",
         {"check low", "check high", "operationStarted", "erase low", "erase high", "download low", "download high",
          "programmingDone", "operationFinished"}},
        {"Yes",
         {"check low", "check high", "operationStarted", "erase low", "erase high", "download low", "download high",
          "programmingDone", "verify low", "verify high", "operationFinished"}},
    };
    for (const auto &c : cases) {
        ide.settings().loadVerification()->setValue(QLatin1String(c.verification));
        target.calls.clear();
        const QStringList boxes = ide.dismissingBoxes([&] { ide.window().downloadLoadFiles(files.list, false); });
        EXPECT_TRUE(boxes.isEmpty()) << "a download's verification shows no success box";
        EXPECT_EQ(downloadCalls(target), c.calls) << c.verification;
        EXPECT_EQ(target.operationDepth(), 0);
    }
    EXPECT_EQ(target.code->peekUint16(0x4400), 0x0807) << "the bytes arrived";
    ide.window().connectTargetInterface(nullptr, false);
}

TEST(LoadFiles, OverlappingFilesAreRefusedBeforeTheTargetIsTouched)
{
    IdeSession ide;
    RecordingHelperFunctions helpers;
    DownloadRecordingTarget target(&helpers, QStringLiteral("Recording Target"));
    ide.window().connectTargetInterface(&target, false);
    const struct {
        uint32_t second;
        int32_t size;
        bool overlap;
    } cases[] = {
        {0x4410, 16, false}, // touching is no overlap
        {0x440f, 16, true},
        {0x43f0, 17, true},
        {0x4300, 0x200, true}, // one holds the other
        {0x43f0, 16, false},
    };
    for (const auto &c : cases) {
        FakeLoadFile main, additional;
        main.addSection("main", 0x4400, patternBytes(16));
        additional.addSection("extra", c.second, patternBytes(size_t(c.size)));
        target.names = {{&main, "main"}, {&additional, "extra"}};
        ProjectLoadFiles list{LoadFileListEntry{&additional, QStringLiteral("extra.hex"), 0},
                              LoadFileListEntry{&main, QStringLiteral("main.kxx"), 0}};
        target.calls.clear();
        try {
            ide.window().downloadLoadFiles(list, false);
            EXPECT_FALSE(c.overlap) << std::hex << c.second;
        } catch (const HException &error) {
            EXPECT_TRUE(c.overlap) << std::hex << c.second;
            EXPECT_EQ(error.message(), "cannot download multiple load files because they overlap");
            EXPECT_TRUE(downloadCalls(target).empty()) << "nothing erased, checked or written";
        }
    }
    ide.window().connectTargetInterface(nullptr, false);
}

TEST(LoadFiles, ARawBinaryWithoutAnAddressIsAskedForAndCancellingRefusesIt)
{
    IdeSession ide;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x03\x43\x03\x43", 4));
    file.close();
    ProjectLoadFileList &list = ide.window().projectLoadFiles();
    std::string refused;
    const QStringList boxes = ide.dismissingBoxes([&] {
        try {
            std::unique_ptr<LoadFileInterface> opened(list.openMainLoadFile(path, QStringLiteral("bin"), nullptr, QString()));
        } catch (const HException &error) {
            refused = error.message();
        }
    });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Enter program load address:")});
    EXPECT_EQ(refused, "No load address specified");
    EXPECT_THROW(list.openLoadFile(QString(), QStringLiteral("bin")), HException) << "No executable to load";
}

TEST(LoadFileView, AnIntelHexImageShowsEachInstructionAtTheAddressTheIndependentDisassemblerGives)
{
    IdeSession ide;
    QTemporaryDir dir;
    const QString hex = llvmHexImage(dir.path(), "mov #0x1234, r12\n add r12, r13\n call #0x4400\n jmp $-4\n ret\n");
    ASSERT_FALSE(hex.isEmpty()) << "llvm-mc-14 and llvm-objcopy-14 make the fixture";
    const std::vector<uint32_t> expected = llvmInstructionAddresses(dir.filePath(QStringLiteral("code.o")));
    ASSERT_EQ(expected.size(), 5u);

    ide.window().openFile(FilePath(hex));
    auto *view = openedView<LoadFileDisassemblyCodeEdit>(ide.window(), hex);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("code.hex"));
    EXPECT_EQ(view->format(), QStringLiteral("ihex"));
    ASSERT_EQ(view->lineCount(), 5);
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(uint32_t(view->lineAddressOf(line)), expected[size_t(line)]) << line;
    EXPECT_TRUE(view->buffer().lineText(0).contains(QLatin1String("MOV"), Qt::CaseInsensitive)) << view->buffer().lineText(0).toStdString();

    // Opened again: the same view comes forward.
    ide.window().openFile(FilePath(hex));
    EXPECT_EQ(ide.window().findChildren<LoadFileDisassemblyCodeEdit *>().size(), 1);
}

TEST(LoadFileView, ARomFileIsDisassembledAsRawBinaryAndAFailureIsReported)
{
    IdeSession ide;
    QTemporaryDir dir;
    const QString rom = dir.filePath(QStringLiteral("x.rom"));
    QFile file(rom);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x30\x41", 2)); // ret
    file.close();
    ide.window().openFile(FilePath(rom));
    auto *view = openedView<LoadFileDisassemblyCodeEdit>(ide.window(), rom);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->format(), QStringLiteral("bin"));
    ASSERT_EQ(view->lineCount(), 1);
    EXPECT_EQ(view->lineAddressOf(0), 0) << "no project address: the file starts at 0";

    // With the active project's load address, a raw image is shown there.
    DbgDemoBuild &demo = DbgDemoBuild::shared();
    ASSERT_TRUE(demo.built()) << demo.output().toStdString();
    ASSERT_TRUE(ide.open(demo.solution()));
    projectSystem()->storePropertyValue(ide.window().activeProjectElement(), QStringLiteral("external_load_address"),
                                        QStringLiteral("Common"), QStringLiteral("0x4400"));
    const QString placed = dir.filePath(QStringLiteral("placed.rom"));
    ASSERT_TRUE(QFile::copy(rom, placed));
    ide.window().openFile(FilePath(placed));
    auto *atAddress = openedView<LoadFileDisassemblyCodeEdit>(ide.window(), placed);
    ASSERT_NE(atAddress, nullptr);
    ASSERT_EQ(atAddress->lineCount(), 1);
    EXPECT_EQ(atAddress->lineAddressOf(0), 0x4400);

    const QString missing = dir.filePath(QStringLiteral("gone.s19"));
    QStringList boxes = ide.dismissingBoxes([&] { ide.window().openFile(FilePath(missing)); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().startsWith(QStringLiteral("Disassembly failure|Disassembler returned status: ")))
        << boxes.front().toStdString();
    auto *failed = openedView<LoadFileDisassemblyCodeEdit>(ide.window(), missing);
    ASSERT_NE(failed, nullptr);
    EXPECT_LE(failed->lineCount(), 1);
    boxes = ide.dismissingBoxes([&] { failed->refresh(); });
    EXPECT_TRUE(boxes.isEmpty()) << "a refresh reports nothing";
}

TEST(DumpView, AnExecutableShowsTheObjectListersListingAndARewriteAfterRefresh)
{
    DbgDemoBuild &demo = DbgDemoBuild::shared();
    ASSERT_TRUE(demo.built()) << demo.output().toStdString();
    IdeSession ide;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.kxx"));
    ASSERT_TRUE(QFile::copy(demo.executable(), copy));

    QProcess lister;
    lister.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/mclist"), {copy});
    ASSERT_TRUE(lister.waitForFinished(30000));
    const QStringList expected = QString::fromLatin1(lister.readAllStandardOutput()).split(u'\n');

    ide.window().openFile(FilePath(copy));
    auto *view = openedView<VobjDisassemblyCodeEdit>(ide.window(), copy);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("copy.kxx"));
    ASSERT_GT(view->lineCount(), 10);
    // The lister quotes the source lines as well; without them the two listings are the same
    // lines in the same order.
    int matched = 0, shown = 0;
    qsizetype at = 0;
    for (int line = 0; line < view->lineCount(); ++line) {
        const QString text = view->buffer().lineText(line);
        if (text.trimmed().isEmpty())
            continue;
        ++shown;
        while (at < expected.size() && expected[at] != text)
            ++at;
        if (at == expected.size()) {
            ADD_FAILURE() << "line " << line << " is not the lister's: " << text.toStdString();
            break;
        }
        ++matched;
        ++at;
    }
    EXPECT_EQ(matched, shown);

    // The object file of the same build in its place: the refreshed view shows it.
    const QString object = QFileInfo(demo.executable()).absolutePath();
    QString replacement;
    for (QDirIterator it(QFileInfo(demo.solution()).absolutePath(), {QStringLiteral("*.kxo")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        replacement = it.next();
    ASSERT_FALSE(replacement.isEmpty()) << object.toStdString();
    const int before = view->lineCount();
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(replacement, copy));
    QFile touched(copy);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    touched.close();
    view->refresh();
    EXPECT_NE(view->lineCount(), before);

    // A file that cannot be read: "Failure" on open, nothing on refresh, an empty view.
    const QString missing = dir.filePath(QStringLiteral("missing.kxx"));
    QStringList boxes = ide.dismissingBoxes([&] { ide.window().openFile(FilePath(missing)); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("Can't access"))) << boxes.front().toStdString();
    auto *failed = openedView<VobjDisassemblyCodeEdit>(ide.window(), missing);
    ASSERT_NE(failed, nullptr);
    boxes = ide.dismissingBoxes([&] { failed->refresh(); });
    EXPECT_TRUE(boxes.isEmpty());
}

TEST(DumpView, OnlyObjectFilesAndExecutablesWithLowerCaseSuffixesHaveObjectFileInterfaces)
{
    IdeSession ide;
    const struct {
        const char *path;
        bool made;
    } cases[] = {{"a.kxo", true}, {"a.kxx", true}, {"a.kxa", false}, {"a.KXO", false}, {"a.hex", false}};
    for (const auto &c : cases) {
        ObjectFileInterface *made = ide.window().createObjectFileInterface(QLatin1String(c.path));
        EXPECT_EQ(made != nullptr, c.made) << c.path;
        ide.window().releaseObjectFileInterface(made);
    }
    QStringList lines;
    AddressMap table;
    ide.window().disassembleBlock(nullptr, QString(), 0x4400, 0, nullptr, lines, table);
    EXPECT_TRUE(lines.isEmpty());
}

TEST(EmulationWindows, TheFourWindowsAreRegisteredAndTheCommandsStayOffForTheSimulator)
{
    IdeSession ide;
    ASSERT_TRUE(DbgDemoBuild::shared().built()) << DbgDemoBuild::shared().output().toStdString();
    ASSERT_TRUE(ide.open(DbgDemoBuild::shared().solution()));
    const char *registered[] = {"EEMRegistersWindow", "EEMStateStorageWindow", "EEMTriggersWindow",
                                "EEMTriggerSequencerWindow"};
    const char *names[] = {"$msp430_ide_eem_window", "$msp430_ide_eem_state_storage_window",
                           "$msp430_eem_triggers_window", "$msp430_eem_trigger_sequencer_window"};
    ASSERT_EQ(ide.window().emulationWindows().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GUIBuilder::findObject(QLatin1String(registered[i])), ide.window().emulationWindows()[size_t(i)])
            << registered[i];
        EXPECT_EQ(ide.window().emulationWindows()[size_t(i)]->objectName(), QLatin1String(names[i]));
    }
    auto command = [&](const char *name) { return ide.window().findChild<QAction *>(QLatin1String(name)); };
    ASSERT_NE(command("ShowClockControl"), nullptr);
    ASSERT_NE(command("ShowSequencerControl"), nullptr);
    ASSERT_NE(command("ShowStateStorageControl"), nullptr);
    EXPECT_FALSE(command("ShowStateStorageControl")->isEnabled()) << "off from the start";

    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    ide.window().refreshState();
    for (const char *name : {"ShowClockControl", "ShowSequencerControl", "ShowStateStorageControl"})
        EXPECT_FALSE(command(name)->isEnabled()) << name << ": the simulator is no JTAG target";
}

TEST(StaplScripts, AScriptRunsOnTheConnectedTargetIntoTheStaplPageAndUpperCaseIsNoStapl)
{
    IdeSession ide;
    ASSERT_TRUE(DbgDemoBuild::shared().built()) << DbgDemoBuild::shared().output().toStdString();
    ASSERT_TRUE(ide.open(DbgDemoBuild::shared().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    const QString script = QStringLiteral("PROCEDURE P;\n  IRSCAN 4, $5;\nENDPROC;\nACTION A = P;\nCRC 0000;\n");
    ide.window().runScript(FilePath(QStringLiteral("/tmp/x.stp")), script);
    auto *log = ide.window().findChild<BuildLog *>(QStringLiteral("STAPL_Log"));
    ASSERT_NE(log, nullptr) << "the page is made by the first run";
    const QString text = log->treeText();
    EXPECT_TRUE(text.contains(QStringLiteral("Parsing STAPL Script 'x.stp'"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Target interface doesn't support STAPL execution"))) << text.toStdString();

    // A second run starts from an empty page; a syntax error is an item of the script line.
    ide.window().runScript(FilePath(QStringLiteral("/tmp/y.jam")), QStringLiteral("PROCEDURE;\n"));
    EXPECT_FALSE(log->treeText().contains(QStringLiteral("x.stp"))) << log->treeText().toStdString();
    EXPECT_GE(log->errorCount(), 1);

    // Upper-case suffixes are not STAPL: the page is left as it was.
    const QString before = log->treeText();
    ide.dismissingBoxes([&] { ide.window().runScript(FilePath(QStringLiteral("/tmp/z.STP")), script); });
    EXPECT_EQ(log->treeText(), before);
}

TEST(BreakpointRow, AnF9RowOnALineOfLeafIsSetInTheSessionAndStopsTheProgramThere)
{
    DbgDemoBuild &demo = DbgDemoBuild::shared();
    ASSERT_TRUE(demo.built()) << demo.output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(demo.solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    const QString main = QFileInfo(demo.solution()).absolutePath() + QStringLiteral("/main.c");
    BreakpointWindowInterface *rows = window.editorWindowSet().breakpoints;
    ASSERT_NE(rows, nullptr);
    rows->setBreakpointState(FilePath(main), 39, 2);
    auto *breakpoints = dynamic_cast<QObject *>(rows);
    ASSERT_NE(breakpoints, nullptr);
    auto *window2 = dynamic_cast<BreakpointWindow *>(rows);
    ASSERT_NE(window2, nullptr);
    EXPECT_EQ(breakpoints->property("rowsText").toString().toStdString(), "Breakpoints: main.c, line 39 [2]")
        << (window2->allRows().isEmpty() ? std::string() : window2->allRows().front()->reason.toStdString());
    window.debugController().continueRun();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_EQ(window.stopLocation().toStdString(), "_leaf main.c:39");

    // Restart runs to main again, and the row still stops the program in leaf.
    window.debugRestartClicked();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_TRUE(window.stopLocation().startsWith(QLatin1String("_main main.c:"))) << window.stopLocation().toStdString();
    window.debugController().continueRun();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_EQ(window.stopLocation().toStdString(), "_leaf main.c:39");
}

TEST(SessionFile, TheTargetsWindowsDialogFieldsComeBackWithTheSolution)
{
    DbgDemoBuild &demo = DbgDemoBuild::shared();
    ASSERT_TRUE(demo.built()) << demo.output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(demo.solution()));
    TargetWindow *targets = ide.targetWindow();
    ASSERT_NE(targets, nullptr);
    QDomDocument document;
    QDomElement given = document.createElement(QStringLiteral("TargetWindow"));
    given.setAttribute(QStringLiteral("programFileName"), QStringLiteral("/tmp/image.hex"));
    given.setAttribute(QStringLiteral("programAction"), QStringLiteral("Verify Only"));
    given.setAttribute(QStringLiteral("uploadStartAddress"), QStringLiteral("0x4400"));
    targets->restoreSessionState(document, given, QString());

    // Closing writes the session file; opening reads it back into the window.
    ide.window().sessionController().closeSolution();
    targets->resetSessionState();
    ASSERT_TRUE(ide.open(demo.solution()));
    QDomElement back = document.createElement(QStringLiteral("TargetWindow"));
    targets->saveSessionState(document, back, QString());
    EXPECT_EQ(back.attribute(QStringLiteral("programFileName")), QStringLiteral("/tmp/image.hex"));
    EXPECT_EQ(back.attribute(QStringLiteral("programAction")), QStringLiteral("Verify Only"));
    EXPECT_EQ(back.attribute(QStringLiteral("uploadStartAddress")), QStringLiteral("0x4400"));
}

// The simulator runs a program only while the debugger polls it: Execute runs it as a session
// that stops nowhere (the program waits for input for ever), and Stop ends it.
TEST(ExecuteVerify, VerifyComparesTheProjectAndExecuteProgramsAndRunsItWithoutStopping)
{
    DbgDemoBuild &demo = DbgDemoBuild::shared();
    ASSERT_TRUE(demo.built()) << demo.output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(demo.solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    ProjectElement *project = window.activeProjectElement();
    TargetMemoryInterface *memory = window.connectedTarget()->codeMemoryInterface();
    memory->pokeUint16(0xFFFE, 0xFFFF);

    // Nothing programmed yet: the reset vector differs; the comparison is offered and declined.
    QStringList boxes = ide.dismissingBoxes([&] { window.debugVerify(project, QStringLiteral("Debug")); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Verifier has found errors|Do you want to compare the differences?")});

    boxes = ide.dismissingBoxes([&] { window.debugExecute(project, QStringLiteral("Debug")); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_NE(memory->peekUint16(0xFFFE), 0xFFFF) << "the program was downloaded";
    EXPECT_EQ(window.ideState(), KestWindow::Running);
    EXPECT_TRUE(window.isPolling());
    IdeSession::waitFor([] { return false; }, 500);
    EXPECT_EQ(window.ideState(), KestWindow::Running) << "it stops nowhere: " << window.stopLocation().toStdString();
    window.debugStopClicked();
    EXPECT_EQ(window.ideState(), KestWindow::Idle);
    EXPECT_FALSE(window.isPolling());

    boxes = ide.dismissingBoxes([&] { window.debugVerify(project, QStringLiteral("Debug")); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Verify complete|Verifier has found no errors.")});
}

TEST(EmulationWindows, TheVendorLibraryTargetEnablesTheClockControl)
{
    DbgDemoBuild &demo = DbgDemoBuild::shared();
    ASSERT_TRUE(demo.built()) << demo.output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(demo.solution()));
    ASSERT_TRUE(ide.connect(QStringLiteral("MSP430 DLL Interface"))) << ide.lastBoxes.join(u'\n').toStdString();
    ide.window().refreshState();
    auto command = [&](const char *name) { return ide.window().findChild<QAction *>(QLatin1String(name)); };
    EXPECT_TRUE(command("ShowClockControl")->isEnabled());
    // The other two follow what the device list says of the connected device.
    ASSERT_TRUE(MSP430DeviceLibrary::isLoaded());
    const MSP430DeviceList *devices = MSP430DeviceLibrary::devices();
    EXPECT_EQ(command("ShowSequencerControl")->isEnabled(), devices->hasSequencer(devices) != 0);
    EXPECT_EQ(command("ShowStateStorageControl")->isEnabled(), devices->hasStateStorage(devices) != 0);
}

TEST(DebugInformation, TheProgramsRequestsDropAndLoadSymbolsWithABreakpointAtTheLocation)
{
    DbgDemoBuild &demo = DbgDemoBuild::shared();
    ASSERT_TRUE(demo.built()) << demo.output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(demo.solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    ASSERT_FALSE(debugger->sourceFileNames(QString()).isEmpty());

    // The program asks to drop its own file, then to load it again with a stop at leaf.
    const QString program = demo.executable();
    window.unloadDebugInformation(program);
    EXPECT_TRUE(debugger->sourceFileNames(QString()).isEmpty()) << "the program's symbols went";

    const QString location = QStringLiteral("leaf");
    QStringList boxes = ide.dismissingBoxes([&] { window.loadDebugInformation(program, 0, &location); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_FALSE(debugger->sourceFileNames(QString()).isEmpty());
    window.debugController().continueRun();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_TRUE(window.stopLocation().startsWith(QLatin1String("_leaf"))) << window.stopLocation().toStdString();

    const QString nowhere = QStringLiteral("no_such_function");
    boxes = ide.dismissingBoxes([&] { window.loadDebugInformation(program, 0, &nowhere); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("failed to set debug_load breakpoint at "))) << boxes.front().toStdString();
}

TEST(LoadFiles, AFailedVerifyOffersTheDifferencesAndListsTheBytesThatDiffer)
{
    DbgDemoBuild &demo = DbgDemoBuild::shared();
    ASSERT_TRUE(demo.built()) << demo.output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(demo.solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    LoadFileFactory *factory = window.loadFileFactory();
    const QString path = demo.executable();
    std::unique_ptr<LoadFileInterface> program(factory->create(path, factory->typeForFileName(path)));
    ASSERT_NE(program, nullptr);
    window.downloadLoadFile(program.get(), path);
    TargetMemoryInterface *memory = window.connectedTarget()->codeMemoryInterface();
    const uint16_t vector = memory->peekUint16(0xFFFE);
    memory->pokeUint16(0xFFFE, uint16_t(vector ^ 0x0100));

    // Yes to the question, then the differing lines of the two dumps are read and the dialog closed.
    QStringList leftLines, rightLines;
    std::vector<int> differing;
    QString title;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (auto *dialog = qobject_cast<VerifyDiffDialog *>(box)) {
            differing = dialog->diffWidget()->differingLines();
            for (int line : differing) {
                leftLines << TextLogWidget::stripControlSequences(dialog->diffWidget()->leftView()->lineText(line));
                rightLines << TextLogWidget::stripControlSequences(dialog->diffWidget()->rightView()->lineText(line));
            }
            title = box->windowTitle();
            box->close();
            return;
        }
        for (QPushButton *button : box->findChildren<QPushButton *>())
            if (button->text().remove(u'&') == QLatin1String("Yes")) {
                button->click();
                return;
            }
        box->close();
    });
    answer.start(50);
    window.verifyLoadFile(program.get(), path, true, false);
    answer.stop();
    // Only the vector's high byte, the last of its line, was changed.
    ASSERT_EQ(differing.size(), 1u) << rightLines.join(u'\n').toStdString();
    const QStringList want = leftLines.front().split(u' ');
    const QStringList got = rightLines.front().split(u' ');
    ASSERT_EQ(want.size(), got.size());
    EXPECT_EQ(want.mid(0, want.size() - 1), got.mid(0, got.size() - 1));
    EXPECT_EQ(want.back(), QStringLiteral("%1").arg(vector >> 8, 2, 16, QLatin1Char('0')).toUpper());
    EXPECT_EQ(got.back(), QStringLiteral("%1").arg((vector ^ 0x0100) >> 8, 2, 16, QLatin1Char('0')).toUpper());
    EXPECT_EQ(title, QStringLiteral("MSP430F149 - MSP430 Core Simulator"));
}

TEST(StaplScripts, OpeningAScriptFilePlaysItAndAMissingOneIsRefusedInABox)
{
    IdeSession ide;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("probe.jam"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("NOTE \"CREATOR\" \"test\";\nCRC 0000;\n");
    file.close();
    QStringList boxes = ide.dismissingBoxes([&] { ide.window().runFile(FilePath(path)); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    auto *log = ide.window().findChild<BuildLog *>(QStringLiteral("STAPL_Log"));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->treeText().contains(QStringLiteral("Parsing successful"))) << log->treeText().toStdString();

    const QString missing = dir.filePath(QStringLiteral("gone.stp"));
    boxes = ide.dismissingBoxes([&] { ide.window().runFile(FilePath(missing)); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Can't open file|") + missing + QStringLiteral("\n\nCan't open file for reading.")});
}

TEST(EntryPoint, TheProgramStartsWhereTheProjectsEntryPropertiesSay)
{
    DbgDemoBuild &demo = DbgDemoBuild::shared();
    ASSERT_TRUE(demo.built()) << demo.output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(demo.solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    ProjectElement *project = window.activeProjectElement();
    // A raw image in RAM as the main file, the executable beside it as an additional file (its
    // code and symbols); neither names an entry point unless the project gives the image one.
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("image.bin"));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x30\x41", 2)); // ret
    file.close();
    const QString resetVector = QStringLiteral("reset vector");

    const struct {
        const char *fromSymbol;
        const char *symbol;
        bool rawImage;
        QString imageStart;
        QString expected;
    } cases[] = {
        {"Yes", "", false, QString(), QString()},
        {"No", "", false, QString(), QStringLiteral("0xffffffff")},
        {"No", "main", false, QString(), QStringLiteral("0xffffffff")},
        {"Yes", "main", false, QString(), QStringLiteral("main")},
        {"Yes", "", true, QString(), QString()},
        {"Yes", "", true, resetVector, resetVector},
        {"Yes", "middle", true, resetVector, QStringLiteral("middle")},
    };
    const auto set = [&](const char *key, const QString &value) {
        projectSystem()->storePropertyValue(project, QLatin1String(key), QStringLiteral("Common"), value);
    };
    QString start;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fromSymbol) + " '" + c.symbol + "' " + (c.rawImage ? "image" : "executable"));
        const auto address = [&](const QString &text) { return text == resetVector ? start : text; };
        set("debug_start_from_entry_point_symbol", QLatin1String(c.fromSymbol));
        set("debug_entry_point_symbol", QLatin1String(c.symbol));
        set("external_build_file_name", c.rawImage ? image : QString());
        set("external_load_file_type", c.rawImage ? QStringLiteral("bin") : QString());
        set("external_load_address", c.rawImage ? QStringLiteral("0x0300") : QString());
        set("external_start_address", address(c.imageStart));
        set("debug_additional_load_file", c.rawImage ? demo.executable() : QString());
        // A program that never reaches main is broken off rather than left running; started at
        // a function, it has no stack and no caller and is expected to.
        const bool atFunction = *c.symbol && qstrcmp(c.fromSymbol, "No") != 0;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&window] { window.debugBreak(); });
        watchdog.start(atFunction ? 1500 : 20000);
        const QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        EXPECT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 20000));
        if (!atFunction)
            EXPECT_TRUE(watchdog.isActive()) << "the program ran away";
        watchdog.stop();
        EXPECT_EQ(window.currentStartAddress(), address(c.expected));
        if (start.isEmpty())
            start = QStringLiteral("0x")
                + QString::number(window.connectedTarget()->codeMemoryInterface()->peekUint16(0xFFFE), 16);
        window.debugStopClicked();
        ASSERT_EQ(window.ideState(), KestWindow::Idle);
    }
}

TEST(LoadFiles, AnAdditionalRawImageLoadsWhereTheProjectSaysOrAtZeroWithoutAsking)
{
    DbgDemoBuild &demo = DbgDemoBuild::shared();
    ASSERT_TRUE(demo.built()) << demo.output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(demo.solution()));
    KestrumWindow &window = ide.window();
    ProjectElement *project = window.activeProjectElement();
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("table.bin"));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x01\x02\x03\x04", 4));
    file.close();
    projectSystem()->storePropertyValue(project, QStringLiteral("debug_additional_load_file"), QStringLiteral("Common"), image);
    for (const char *address : {"", "0x1000"}) {
        SCOPED_TRACE(address);
        projectSystem()->storePropertyValue(project, QStringLiteral("debug_additional_load_file_address"),
                                            QStringLiteral("Common"), QLatin1String(address));
        ProjectLoadFiles files;
        LoadFileInterface *main = nullptr;
        const QStringList boxes = ide.dismissingBoxes(
            [&] { main = window.projectLoadFiles().loadFilesOfProject(project, QStringLiteral("Debug"), files); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        ASSERT_NE(main, nullptr);
        // The additional files first, the program last.
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0].fileName, image);
        EXPECT_EQ(files[1].loadFile, main);
        ASSERT_EQ(files[0].loadFile->sections().program.size(), 1u);
        EXPECT_EQ(files[0].loadFile->sections().firstAddress(), *address ? 0x1000u : 0u);
        window.projectLoadFiles().releaseLoadFiles(files);
    }
}
