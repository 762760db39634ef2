// Printing pages of a document: printed to PDF through the toolkit's printer and read back with
// pdftotext (text per page, word positions from -bbox), and drawn on a recording device that
// keeps every text run with its pen colour and font, to see the styles.
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditScheme.h"
#include "ide/language/colouring/ScannerRegistry.h"

#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// Prints every page of the editor (and `extraPages` more) to a PDF file.
void printToPdf(CodeEdit &editor, const QString &file, int extraPages = 0)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&printer);
    PrintOptions options;
    options.painter = &painter;
    options.metrics = &printer;
    options.printable = &editor;
    options.deviceRect = QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    options.pageRect = options.deviceRect;
    editor.begin(options);
    editor.layout(options);
    const int pages = editor.pageCount() + extraPages;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer.newPage();
        editor.printPage(page);
    }
}

QString pdfText(const QString &file, int page, bool bbox = false)
{
    QProcess p;
    QStringList args{QStringLiteral("-f"), QString::number(page + 1), QStringLiteral("-l"), QString::number(page + 1)};
    args << (bbox ? QStringLiteral("-bbox") : QStringLiteral("-layout")) << file << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// xMin of every word of a page as pdftotext -bbox reports it, in reading order.
std::vector<std::pair<QString, double>> pdfWords(const QString &file, int page)
{
    std::vector<std::pair<QString, double>> words;
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(pdfText(file, page, true)); it.hasNext();) {
        const auto m = it.next();
        words.emplace_back(m.captured(2), m.captured(1).toDouble());
    }
    return words;
}

// A paint device that keeps the text runs drawn on it.
struct TextRun {
    QString text;
    QColor colour;
    bool bold;
    bool italic;
    QPointF at;
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            pen = state.pen();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        runs.push_back({item.text(), pen.color(), item.font().bold(), item.font().italic(), p});
    }
    Type type() const override { return User; }
    QPen pen;
    std::vector<TextRun> runs;
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 800;
        case PdmHeight: return 1000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }
    mutable RecordingEngine engine;
};

std::vector<TextRun> recordPage(CodeEdit &editor, int page, int height = 1000)
{
    RecordingDevice device;
    QPainter painter(&device);
    PrintOptions options;
    options.painter = &painter;
    options.deviceRect = QRect(0, 0, 800, height);
    editor.begin(options);
    editor.layout(options);
    editor.printPage(page);
    painter.end();
    return device.engine.runs;
}

class CodeEditPrintTest : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        ASSERT_TRUE(dir.isValid());
        setCurrentScheme(builtInSchemes().front());
        edit = std::make_unique<CodeEdit>();
    }
    void TearDown() override
    {
        edit.reset();
        setCurrentScheme(builtInSchemes().front());
    }
    QTemporaryDir dir;
    std::unique_ptr<CodeEdit> edit;
};

TEST_F(CodeEditPrintTest, PagesHoldTheirLinesAndPagesPastTheEndAreEmpty)
{
    CodeEdit &editor = *edit;
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("line_%1 of the document").arg(i);
    editor.setText(lines.join(QLatin1Char('\n')));
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    printToPdf(editor, pdf, 1);
    const int perPage = editor.linesPerPage();
    ASSERT_GT(perPage, 10);
    ASSERT_LT(perPage, 150);
    EXPECT_EQ(editor.pageCount(), (150 + perPage - 1) / perPage);
    for (int page = 0; page < editor.pageCount(); ++page) {
        const QString text = pdfText(pdf, page);
        const int first = page * perPage + 1;
        const int last = std::min(150, first + perPage - 1);
        EXPECT_TRUE(text.contains(QStringLiteral("line_%1 of the document").arg(first))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("line_%1 of the document").arg(last))) << page;
        EXPECT_FALSE(text.contains(QStringLiteral("line_%1 ").arg(last + 1))) << page;
        EXPECT_FALSE(first > 1 && text.contains(QStringLiteral("line_%1 ").arg(first - 1))) << page;
    }
    EXPECT_TRUE(pdfText(pdf, editor.pageCount()).trimmed().isEmpty());
    // Lines per page: the device rectangle's height over the print line height.
    const std::vector<TextRun> runs = recordPage(editor, 0, 400);
    EXPECT_EQ(editor.linesPerPage(), 400 / editor.printLineHeight());
    ASSERT_EQ(int(runs.size()), editor.linesPerPage());
    EXPECT_EQ(runs[1].at.y() - runs[0].at.y(), editor.printLineHeight());
}

TEST_F(CodeEditPrintTest, TabsExpandToTheTabSizeAndShowAsGuillemet)
{
    CodeEdit &editor = *edit;
    editor.setTabSize(4);
    editor.setText(QStringLiteral("\tx\n    x\nab\tx"));
    const QString pdf = dir.filePath(QStringLiteral("tabs.pdf"));
    printToPdf(editor, pdf);
    // Every x stands in screen column 4, right of "ab" at the margin.
    const auto xPositions = [&] {
        std::vector<double> xs;
        double ab = -1;
        for (const auto &[text, x] : pdfWords(pdf, 0)) {
            if (text == QStringLiteral("x"))
                xs.push_back(x);
            if (text.startsWith(QStringLiteral("ab")))
                ab = x;
        }
        EXPECT_GE(ab, 0.0);
        EXPECT_EQ(xs.size(), 3u);
        for (double x : xs) {
            EXPECT_DOUBLE_EQ(x, xs.front());
            EXPECT_GT(x, ab);
        }
        return xs;
    };
    const std::vector<double> plain = xPositions();

    editor.viewWhitespace();
    ASSERT_TRUE(editor.showWhitespace());
    printToPdf(editor, pdf);
    const std::vector<double> shown = xPositions();
    ASSERT_FALSE(plain.empty() || shown.empty());
    EXPECT_DOUBLE_EQ(plain.front(), shown.front());
    // Spaces stay blanks on paper.
    EXPECT_TRUE(pdfText(pdf, 0).contains(QStringLiteral("\u00bb   x\n    x")));
    const std::vector<TextRun> runs = recordPage(editor, 0);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].text, QStringLiteral("\u00bb   x"));
}

TEST_F(CodeEditPrintTest, RunsCarryTheirStylesColoursAndFonts)
{
    CodeEdit &editor = *edit;
    editor.setText(QStringLiteral("int a; // note\nplain"));
    // Without a scanner every line is one run of style 0.
    std::vector<TextRun> runs = recordPage(editor, 0);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, QStringLiteral("int a; // note"));
    const CodeEditScheme &scheme = currentScheme();
    const QColor text = scheme.styles[CodeEditScheme::Text].foreground.isValid()
                            ? scheme.styles[CodeEditScheme::Text].foreground
                            : QColor(Qt::black);
    EXPECT_EQ(runs[0].colour, text);

    CodeEditScheme styled = builtInSchemes().front();
    styled.styles[CodeEditScheme::Keyword] = {CodeEditStyle::Bold, QColor(0, 0, 255), QColor()};
    styled.styles[CodeEditScheme::Comment] = {CodeEditStyle::Italic, QColor(0, 128, 0), QColor()};
    setCurrentScheme(styled);
    ScannerRegistry scanners;
    scanners.registerStandardScanners(true);
    editor.setParser(scanners.parserForFileName(QStringLiteral("a.c")));
    runs = recordPage(editor, 0);
    bool keyword = false, comment = false;
    for (const TextRun &run : runs) {
        if (run.text == QStringLiteral("int")) {
            keyword = true;
            EXPECT_EQ(run.colour, QColor(0, 0, 255));
            EXPECT_TRUE(run.bold);
        }
        if (run.text.contains(QStringLiteral("note"))) {
            comment = true;
            EXPECT_EQ(run.colour, QColor(0, 128, 0));
            EXPECT_TRUE(run.italic);
        }
    }
    EXPECT_TRUE(keyword && comment);
    // Runs of one line follow on from each other.
    ASSERT_GE(runs.size(), 2u);
    EXPECT_GT(runs[1].at.x(), runs[0].at.x());
    EXPECT_EQ(runs[1].at.y(), runs[0].at.y());
    editor.setParser(nullptr);
}

// A block comment colours every line it runs over, and an edit that opens or closes one
// recolours the lines below it.
TEST_F(CodeEditPrintTest, ABlockCommentColoursTheLinesItRunsOver)
{
    CodeEdit &editor = *edit;
    CodeEditScheme styled = builtInSchemes().front();
    styled.styles[CodeEditScheme::Comment] = {CodeEditStyle::Italic, QColor(0, 128, 0), QColor()};
    setCurrentScheme(styled);
    ScannerRegistry scanners;
    scanners.registerStandardScanners(true);
    editor.setParser(scanners.parserForFileName(QStringLiteral("a.c")));
    const auto commented = [&](const QString &word) {
        for (const TextRun &run : recordPage(editor, 0))
            if (run.text.contains(word))
                return run.colour == QColor(0, 128, 0);
        ADD_FAILURE() << "no run holds " << word.toStdString();
        return false;
    };
    editor.setText(QStringLiteral("int a; /* one\ntwo three\nfour */ int b;\nfive"));
    EXPECT_TRUE(commented(QStringLiteral("one")));
    EXPECT_TRUE(commented(QStringLiteral("two")));
    EXPECT_TRUE(commented(QStringLiteral("four")));
    EXPECT_FALSE(commented(QStringLiteral("five")));

    // Taking the opening away leaves the lines below it plain.
    editor.deleteText({0, 7}, {0, 9}, false);
    EXPECT_FALSE(commented(QStringLiteral("two")));
    EXPECT_FALSE(commented(QStringLiteral("five")));
    // Opening one on the last line but one runs to the end.
    editor.insertText({2, 14}, QStringLiteral(" /*"), false);
    EXPECT_FALSE(commented(QStringLiteral("two")));
    EXPECT_TRUE(commented(QStringLiteral("five")));
    editor.setParser(nullptr);
}

} // namespace
