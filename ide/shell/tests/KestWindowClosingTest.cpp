// Closing and saving groups of editors, the active file's path, binary compare, printing to
// PDF (checked with poppler's pdfinfo and pdftoppm), multi-step undo and keystroke recording.

#include "core/HException.h"
#include "core/gui/PageGeometry.h"
#include "core/gui/PrintInterface.h"
#include "ide/commands/Actions.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/core/KeystrokeMacro.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/shell/WindowFurniture.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestListBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/UndoWidget.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"
#include "BrowsingTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QWidgetAction>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ClosingFixture : BrowsingFixture {
    void setSetting(const char *key, const QString &value)
    {
        PropertyValue *setting = env->settings->findSetting(QLatin1String(key));
        ASSERT_NE(setting, nullptr) << key;
        setting->setValue(value);
    }
};

// What pdfinfo says of the file: its page count and the size of its pages in whole millimetres.
struct PdfFacts {
    int pages = 0;
    int widthMm = 0;
    int heightMm = 0;
};

PdfFacts pdfFacts(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    PdfFacts facts;
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    EXPECT_TRUE(pages.hasMatch() && size.hasMatch()) << text.toStdString();
    facts.pages = pages.captured(1).toInt();
    facts.widthMm = int(std::lround(size.captured(1).toDouble() * 25.4 / 72));
    facts.heightMm = int(std::lround(size.captured(2).toDouble() * 25.4 / 72));
    return facts;
}

// The top-left corner of the ink on the first page, in millimetres, from pdftoppm's rendering.
QPoint inkCornerMm(const QString &pdf, const QString &stem)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                              QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, stem});
    EXPECT_TRUE(render.waitForFinished(60000));
    QFile file(stem + QStringLiteral(".pgm"));
    if (!file.open(QIODevice::ReadOnly))
        return QPoint(-1, -1);
    const QByteArray data = file.readAll();
    // "P5\n<width> <height>\n255\n" and a byte per pixel.
    const QList<QByteArray> header = data.left(64).split('\n');
    const QList<QByteArray> size = header.value(1).split(' ');
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    const qsizetype start = header.value(0).size() + header.value(1).size() + header.value(2).size() + 3;
    int left = width;
    int top = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (uchar(data.at(start + qsizetype(y) * width + x)) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    // 254 dots per inch: ten dots a millimetre.
    return QPoint(left / 10, top / 10);
}

// The box around the ink of the first page in tenths of a millimetre (pdftoppm at 254 dots per
// inch) and the size of the rendered page in the same unit.
struct InkBox {
    QRect ink;
    QSize page;
};

InkBox inkBox(const QString &pdf, const QString &stem)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                              QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, stem});
    EXPECT_TRUE(render.waitForFinished(60000));
    QFile file(stem + QStringLiteral(".pgm"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    const QList<QByteArray> header = data.left(64).split('\n');
    const QList<QByteArray> size = header.value(1).split(' ');
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    const qsizetype start = header.value(0).size() + header.value(1).size() + header.value(2).size() + 3;
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (uchar(data.at(start + qsizetype(y) * width + x)) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return {QRect(QPoint(left, top), QPoint(right, bottom)), QSize(width, height)};
}

// A printable whose every page is ink over the whole of its device rectangle, so the printout
// shows exactly the area the layout was given.
class AreaPrintable : public QWidget, public PrintInterface {
public:
    explicit AreaPrintable(QWidget *parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        resize(40, 40);
        show();
    }
    void begin(PrintOptions &options) override { painter = options.painter; }
    void layout(const PrintOptions &options) override { laidOut = options; }
    int pageCount() const override { return 2; }
    void printPage(int) override { painter->fillRect(QRect(QPoint(0, 0), laidOut.deviceRect.size()), Qt::black); }

    PrintOptions laidOut;
    QPainter *painter = nullptr;
};

TEST_F(ClosingFixture, ClosingStopsAtTheFirstWindowThatRefuses)
{
    BrowsingWindow &w = shownWindow();
    FakeEdit *first = w.addDocument(QStringLiteral("one"));
    FakeEdit *refusing = w.addDocument(QStringLiteral("two"));
    FakeEdit *last = w.addDocument(QStringLiteral("three"));
    refusing->refuseClose = true;
    EXPECT_FALSE(w.closeWindows({first, refusing, last}));
    EXPECT_EQ(first->closeRequests, 1);
    EXPECT_EQ(refusing->closeRequests, 1);
    EXPECT_EQ(last->closeRequests, 0);
    refusing->refuseClose = false;
    EXPECT_TRUE(w.closeWindows({refusing, last}));
}

TEST_F(ClosingFixture, UneditedAndOtherWindowsCloseLeavingTheRest)
{
    BrowsingWindow &w = shownWindow();
    FakeEdit *clean = w.addDocument(QStringLiteral("clean"));
    FakeEdit *changed = w.addDocument(QStringLiteral("changed"));
    FakeEdit *disassembly = w.addDocument(QStringLiteral("disassembly"));
    disassembly->setProperty("documentKind", 2);
    FakeEdit *current = w.addDocument(QStringLiteral("current"));
    changed->modified = true;
    w.closeAllUneditedWindows();
    EXPECT_EQ(clean->closeRequests, 1);
    EXPECT_EQ(changed->closeRequests, 0);
    EXPECT_EQ(disassembly->closeRequests, 0);
    EXPECT_EQ(current->closeRequests, 1);

    BrowsingWindow &v = w;
    FakeEdit *a = v.addDocument(QStringLiteral("a"));
    FakeEdit *b = v.addDocument(QStringLiteral("b"));
    ASSERT_EQ(v.furniture().sites.editLeftGroup->currentWidget(), b);
    v.closeOtherWindows();
    EXPECT_EQ(a->closeRequests, 1);
    EXPECT_EQ(b->closeRequests, 0);
}

TEST_F(ClosingFixture, SaveAllGoesOnAfterAFailureAndStillWritesHistories)
{
    BrowsingWindow &w = shownWindow();
    const QString good = write(QStringLiteral("good.c"), "int a;\nint z;\n");
    const QString lost = write(QStringLiteral("lost.c"), "int b;\nint y;\n");
    CodeEdit *failing = w.openTextFile(FilePath(lost), 0);
    CodeEdit *saving = w.openTextFile(FilePath(good), 0);
    ASSERT_TRUE(failing && saving);
    for (CodeEdit *editor : {failing, saving}) {
        editor->documentStart();
        editor->deleteLine();
        ASSERT_TRUE(editor->isModified());
    }
    // The first file's directory goes away: its save fails and says so.
    failing->setFileName(FilePath(files.filePath(QStringLiteral("gone/lost.c"))), false);
    w.calls.clear();
    bool saved = true;
    {
        BoxAnswerer boxes({QStringLiteral("OK"), QStringLiteral("OK")});
        saved = w.saveAll();
    }
    EXPECT_FALSE(saved);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("int z;\n"));
    EXPECT_FALSE(saving->isModified());
    EXPECT_TRUE(w.calls.contains(QStringLiteral("writeHistories")));
}

TEST_F(ClosingFixture, FullPathGoesToTheClipboardWithNativeSeparators)
{
    BrowsingWindow &w = shownWindow();
    FakeEdit *edit = w.addDocument(QStringLiteral("x.c"));
    edit->setFocus();
    settle();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    w.copyFullPath();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("/fake/x.c"));
    edit->setFilePath(FilePath());
    w.copyFullPath();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("/fake/x.c"));
}

TEST_F(ClosingFixture, BinaryCompareReadsBothFilesOrSaysTheSectionsCannotBeRead)
{
    BrowsingWindow &w = make();
    const QString a = write(QStringLiteral("a.bin"), "\x01\x02\x03");
    const QString b = write(QStringLiteral("b.bin"), "\x01\x05\x03");
    w.openAnswers = {a, b};
    w.binaryCompare();
    EXPECT_EQ(w.comparedFiles, (QStringList{a, b}));

    w.comparedFiles.clear();
    w.openAnswers = {a};
    w.binaryCompare();
    EXPECT_TRUE(w.comparedFiles.isEmpty());

    w.openAnswers = {a, files.filePath(QStringLiteral("missing.bin"))};
    try {
        w.binaryCompare();
        ADD_FAILURE() << "no exception";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "cannot read sections from load file");
    }
    EXPECT_TRUE(w.comparedFiles.isEmpty());
}

TEST_F(ClosingFixture, PrintingWritesEachPageWithItsMessagesWithinTheMargins)
{
    struct Case {
        const char *orientation;
        int width;
        int height;
    };
    for (const Case &c : {Case{"Portrait", 210, 297}, Case{"Landscape", 297, 210}}) {
        SCOPED_TRACE(c.orientation);
        BrowsingWindow &w = shownWindow();
        setSetting("Environment/Printing/Orientation", QLatin1String(c.orientation));
        setSetting("Environment/Printing/Page Size", QStringLiteral("A4"));
        setSetting("Environment/Printing/Left Margin", QStringLiteral("25"));
        setSetting("Environment/Printing/Top Margin", QStringLiteral("30"));
        FakeCodeEdit *editor = w.addEditor(QStringLiteral("long.c"));
        QString text;
        for (int i = 1; i <= 90; ++i)
            text += QStringLiteral("line %1 of the document\n").arg(i);
        editor->setText(text);
        editor->setFocus();
        settle();
        const QString pdf = files.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(c.orientation)));
        w.printSetup = [&](QPrinter *printer) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return true;
        };
        QSignalSpy messages(&w, &KestWindow::message);
        w.print();
        const int pages = editor->pageCount();
        ASSERT_GE(pages, 2);
        QStringList expected{QStringLiteral("Printing...")};
        for (int page = 1; page <= pages; ++page)
            expected.append(QStringLiteral("Printing (page %1)...").arg(page));
        expected.append(QStringLiteral("Printed"));
        QStringList seen;
        for (const QList<QVariant> &m : messages)
            seen.append(m.first().toString());
        EXPECT_EQ(seen, expected);

        const PdfFacts facts = pdfFacts(pdf);
        EXPECT_EQ(facts.pages, pages);
        EXPECT_EQ(facts.widthMm, c.width);
        EXPECT_EQ(facts.heightMm, c.height);
        const QPoint ink = inkCornerMm(pdf, files.filePath(QLatin1String(c.orientation)));
        EXPECT_GE(ink.x(), 25);
        EXPECT_LE(ink.x(), 30);
        EXPECT_GE(ink.y(), 30);
        EXPECT_LE(ink.y(), 40);
        window.reset();
    }
}

// The printed area is the page inside the margins, measured on the paper the printer was given:
// nothing is laid out beyond the sheet, whichever the paper and orientation, also when the print
// dialog chooses another paper or orientation than the settings.
TEST_F(ClosingFixture, PrintedContentFillsThePageInsideTheMarginsOnA4AndLetter)
{
    struct Case {
        const char *paper;
        int index;
        const char *orientation;
        // The sheet in millimetres as pdfinfo gives it, and the page units the layout uses.
        int sheetWidth, sheetHeight;
        int unitsWidth, unitsHeight;
        // What the print dialog chose instead, if anything: the paper's index and orientation.
        int chosenIndex = -1;
        bool chosenLandscape = false;
    };
    const Case cases[] = {
        {"A4", 0, "Portrait", 210, 297, 210, 297},
        {"A4", 0, "Landscape", 297, 210, 297, 210},
        {"Letter", 2, "Portrait", 216, 279, 215, 279},
        {"Letter", 2, "Landscape", 279, 216, 279, 215},
        {"A4", 0, "Portrait", 279, 216, 279, 215, 2, true},
        {"Letter", 2, "Landscape", 210, 297, 210, 297, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.paper) + " " + c.orientation + (c.chosenIndex >= 0 ? " (another chosen)" : ""));
        BrowsingWindow &w = shownWindow();
        setSetting("Environment/Printing/Orientation", QLatin1String(c.orientation));
        setSetting("Environment/Printing/Page Size", QLatin1String(c.paper));
        setSetting("Environment/Printing/Left Margin", QStringLiteral("25"));
        setSetting("Environment/Printing/Top Margin", QStringLiteral("30"));
        setSetting("Environment/Printing/Right Margin", QStringLiteral("20"));
        setSetting("Environment/Printing/Bottom Margin", QStringLiteral("15"));
        FakeEdit *document = w.addDocument(QStringLiteral("area"));
        auto *printable = new AreaPrintable(document);
        printable->setFocus();
        settle();
        const QString stem = files.filePath(
            QStringLiteral("%1-%2-%3").arg(QLatin1String(c.paper), QLatin1String(c.orientation)).arg(c.chosenIndex));
        int dpi = 0;
        w.printSetup = [&](QPrinter *printer) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(stem + QStringLiteral(".pdf"));
            if (c.chosenIndex >= 0) {
                printer->setPageSize(QPageSize(printedPaperSize(c.chosenIndex).id));
                printer->setPageOrientation(c.chosenLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            }
            dpi = printer->logicalDpiX();
            return true;
        };
        w.print();

        // The layout is the shared geometry's for the printer's resolution.
        const bool landscape = c.chosenIndex >= 0 ? c.chosenLandscape
                                                  : QLatin1String(c.orientation) == QLatin1String("Landscape");
        const PageSetup setup{25, 20, 30, 15, landscape ? 1 : 0, c.chosenIndex >= 0 ? c.chosenIndex : c.index};
        PrintOptions expected;
        setPageGeometry(expected, setup, dpi, dpi);
        EXPECT_EQ(printable->laidOut.pageWidth, c.unitsWidth);
        EXPECT_EQ(printable->laidOut.pageHeight, c.unitsHeight);
        EXPECT_EQ(printable->laidOut.pageRect, QRect(QPoint(25, 30), QPoint(c.unitsWidth - 21, c.unitsHeight - 16)));
        EXPECT_EQ(printable->laidOut.deviceRect, expected.deviceRect);

        const PdfFacts facts = pdfFacts(stem + QStringLiteral(".pdf"));
        EXPECT_EQ(facts.pages, 2);
        EXPECT_EQ(facts.widthMm, c.sheetWidth);
        EXPECT_EQ(facts.heightMm, c.sheetHeight);
        // Tenths of a millimetre; a dot of rendering either way.
        const InkBox box = inkBox(stem + QStringLiteral(".pdf"), stem);
        EXPECT_NEAR(box.ink.left(), 250, 2);
        EXPECT_NEAR(box.ink.top(), 300, 2);
        EXPECT_NEAR(box.ink.right(), (c.unitsWidth - 20) * 10, 2);
        EXPECT_NEAR(box.ink.bottom(), (c.unitsHeight - 15) * 10, 2);
        EXPECT_LT(box.ink.right(), box.page.width());
        EXPECT_LT(box.ink.bottom(), box.page.height());
        window.reset();
    }
}

TEST_F(ClosingFixture, PrintPreviewShowsTheFocusedPrintableWithThePrintingSettings)
{
    BrowsingWindow &w = shownWindow();
    setSetting("Environment/Printing/Page Size", QStringLiteral("Envelope DL"));
    setSetting("Environment/Printing/Orientation", QStringLiteral("Landscape"));
    setSetting("Environment/Printing/Left Margin", QStringLiteral("12"));
    w.printPreview();
    EXPECT_TRUE(w.previews.isEmpty());
    FakeEdit *document = w.addDocument(QStringLiteral("area"));
    auto *printable = new AreaPrintable(document);
    printable->setFocus();
    settle();
    w.printPreview();
    ASSERT_EQ(w.previews.size(), 1);
    EXPECT_EQ(w.previews.first().first, printable);
    const PageSetup &setup = w.previews.first().second;
    EXPECT_EQ(setup.pageSize, 26);
    EXPECT_EQ(setup.orientation, 1);
    EXPECT_EQ(setup.left, 12);
    EXPECT_EQ(setup.top, 25);

    // With the focus outside every document (a tool window's field), the document last worked
    // in is previewed.
    auto *elsewhere = new QLineEdit(&w);
    elsewhere->show();
    elsewhere->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), elsewhere);
    w.printPreview();
    ASSERT_EQ(w.previews.size(), 2) << "Print Preview did nothing with the focus outside the editor";
    EXPECT_EQ(w.previews.last().first, printable);
}

TEST_F(ClosingFixture, NothingPrintsWithoutAPrintableWidgetOrWhenTheSetupIsCancelled)
{
    BrowsingWindow &w = shownWindow();
    int setups = 0;
    w.printSetup = [&](QPrinter *) {
        ++setups;
        return false;
    };
    QSignalSpy messages(&w, &KestWindow::message);
    FakeEdit *document = w.addDocument(QStringLiteral("plain"));
    document->setFocus();
    settle();
    w.print();
    EXPECT_EQ(setups, 0);
    FakeCodeEdit *editor = w.addEditor(QStringLiteral("code.c"));
    editor->setFocus();
    settle();
    w.print();
    EXPECT_EQ(setups, 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ClosingFixture, PageSetupStartsFromTheSettingsAndWritesBackWhatWasAccepted)
{
    BrowsingWindow &w = make();
    setSetting("Environment/Printing/Page Size", QStringLiteral("Letter"));
    BrowsingWindow::PageSetup offered;
    w.pageSetupAnswer = [&](BrowsingWindow::PageSetup &setup) {
        offered = setup;
        setup.left = 10;
        setup.orientation = 1;
        setup.pageSize = 8;
        return true;
    };
    w.pageSetup();
    EXPECT_EQ(offered.pageSize, 2);
    EXPECT_EQ(offered.left, 25);
    EXPECT_EQ(env->settings->findSetting(QStringLiteral("Environment/Printing/Left Margin"))->value(), QStringLiteral("10"));
    EXPECT_EQ(env->settings->findSetting(QStringLiteral("Environment/Printing/Orientation"))->value(),
              QStringLiteral("Landscape"));
    EXPECT_EQ(env->settings->findSetting(QStringLiteral("Environment/Printing/Page Size"))->value(), QStringLiteral("A3"));
}

TEST_F(ClosingFixture, ACancelledPageSetupChangesNoSetting)
{
    BrowsingWindow &w = make();
    setSetting("Environment/Printing/Page Size", QStringLiteral("Legal"));
    w.pageSetupAnswer = [&](BrowsingWindow::PageSetup &setup) {
        // What the user chose before Cancel.
        setup = {1, 2, 3, 4, 1, 26};
        return false;
    };
    w.pageSetup();
    for (const auto &[key, value] : {std::pair{"Left Margin", "25"}, {"Right Margin", "25"}, {"Top Margin", "25"},
                                     {"Bottom Margin", "25"}, {"Orientation", "Portrait"}, {"Page Size", "Legal"}})
        EXPECT_EQ(env->settings->findSetting(QStringLiteral("Environment/Printing/") + QLatin1String(key))->value(),
                  QLatin1String(value))
            << key;
}

TEST_F(ClosingFixture, UndoAndRedoStepsCountFromTheChosenEntry)
{
    BrowsingWindow &w = shownWindow();
    FakeCodeEdit *editor = w.addEditor(QStringLiteral("steps.c"));
    editor->setFocus();
    settle();
    editor->setText(QStringLiteral("a\nb\nc\nd\n"));
    editor->documentStart();
    for (int i = 0; i < 3; ++i)
        editor->deleteLine();
    ASSERT_EQ(editor->buffer().lineText(0), QStringLiteral("d"));
    // The first entry of the undo list is one step.
    w.undoMultiple(1);
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("b"));
    w.undoMultiple(-1);
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("b"));
    w.redoMultiple(0);
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("c"));
}

// The undo button's drop-down lists the active editor's steps newest first; choosing the third
// entry takes three steps back, and the redo button's drop-down then lists those three.
TEST_F(ClosingFixture, TheUndoAndRedoDropDownsListTheEditorsSteps)
{
    BrowsingWindow &w = shownWindow();
    FakeCodeEdit *editor = w.addEditor(QStringLiteral("steps.c"));
    editor->setFocus();
    settle();
    editor->setText(QStringLiteral("a\nb\nc\nd\n"));
    editor->documentStart();
    for (int i = 0; i < 3; ++i)
        editor->deleteLine();
    auto dropDownOf = [](QMenu *menu) -> QUndoWidget * {
        auto *item = menu && menu->actions().size() == 1 ? qobject_cast<QWidgetAction *>(menu->actions().front()) : nullptr;
        return item ? qobject_cast<QUndoWidget *>(item->defaultWidget()) : nullptr;
    };

    w.undoMenuAboutToShow();
    QUndoWidget *undo = dropDownOf(w.furniture().undoMenu);
    ASSERT_NE(undo, nullptr);
    QStringList listed;
    for (int i = 0; i < undo->listBox()->count(); ++i)
        listed << undo->listBox()->item(i)->text();
    EXPECT_EQ(listed, editor->undoNames());
    EXPECT_GE(listed.size(), 3);
    EXPECT_EQ(undo->label()->text(), QStringLiteral("Undo 1 Action"));
    // Showing it again lists the steps once more, not twice.
    w.undoMenuAboutToShow();
    undo = dropDownOf(w.furniture().undoMenu);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->listBox()->count(), listed.size());

    emit undo->listBox()->selected(2);
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("a"));
    w.redoMenuAboutToShow();
    QUndoWidget *redo = dropDownOf(w.furniture().redoMenu);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(redo->listBox()->count(), 3);
    EXPECT_EQ(redo->label()->text(), QStringLiteral("Redo 1 Action"));
    emit redo->listBox()->selected(0);
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("b"));
}

TEST_F(ClosingFixture, StoppingKeystrokeRecordingEndsItAndDropsTheKeystrokes)
{
    BrowsingWindow &w = shownWindow();
    for (KeystrokeMacro::State state : {KeystrokeMacro::Recording, KeystrokeMacro::Paused, KeystrokeMacro::Off}) {
        KeystrokeMacro::setState(KeystrokeMacro::Recording);
        KeystrokeMacro::appendText(QStringLiteral("typed"));
        KeystrokeMacro::setState(state);
        w.stopKeystrokeRecording();
        EXPECT_EQ(KeystrokeMacro::state(), KeystrokeMacro::Off) << state;
        EXPECT_TRUE(KeystrokeMacro::entries().isEmpty()) << state;
    }
}

TEST_F(ClosingFixture, RecordingCommandsSwapTheirKeysAndKeepOrEmptyTheKeystrokes)
{
    BrowsingWindow &w = shownWindow();
    Actions *actions = Actions::instance();
    KestAction *start = actions->MacroStartRecording;
    KestAction *stop = actions->MacroStopRecording;
    const QKeySequence keys = start->accel();
    ASSERT_FALSE(keys.isEmpty());
    KeystrokeMacro::setState(KeystrokeMacro::Off);
    KeystrokeMacro::clear();

    // Only with a code editor in the focus.
    w.startRecording();
    EXPECT_EQ(KeystrokeMacro::state(), KeystrokeMacro::Off);
    FakeCodeEdit *editor = w.addEditor(QStringLiteral("keys.c"));
    editor->setFocus();
    settle();

    w.startRecording();
    EXPECT_EQ(KeystrokeMacro::state(), KeystrokeMacro::Recording);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(actions->MacroPlayRecording->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_TRUE(actions->MacroCancelRecording->isEnabled());
    EXPECT_EQ(stop->accel(), keys);
    EXPECT_TRUE(start->accel().isEmpty());
    QTest::keyClicks(editor, QStringLiteral("ab"));
    const auto recorded = KeystrokeMacro::entries();
    ASSERT_FALSE(recorded.isEmpty());

    w.pauseRecording(true);
    EXPECT_EQ(KeystrokeMacro::state(), KeystrokeMacro::Paused);
    // Starting again while paused keeps the pause and the keystrokes.
    w.startRecording();
    EXPECT_EQ(KeystrokeMacro::state(), KeystrokeMacro::Paused);
    EXPECT_EQ(KeystrokeMacro::entries(), recorded);
    w.pauseRecording(false);
    EXPECT_EQ(KeystrokeMacro::state(), KeystrokeMacro::Recording);

    w.stopRecording();
    EXPECT_EQ(KeystrokeMacro::state(), KeystrokeMacro::Off);
    EXPECT_EQ(KeystrokeMacro::entries(), recorded);
    EXPECT_EQ(start->accel(), keys);
    EXPECT_TRUE(stop->accel().isEmpty());
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(stop->isEnabled());

    const QString before = editor->buffer().lineText(0);
    w.playRecording();
    EXPECT_EQ(editor->buffer().lineText(0), before + QStringLiteral("ab"));

    w.startRecording();
    w.cancelRecording();
    EXPECT_EQ(KeystrokeMacro::state(), KeystrokeMacro::Off);
    EXPECT_TRUE(KeystrokeMacro::entries().isEmpty());
    EXPECT_EQ(start->accel(), keys);
}

} // namespace
