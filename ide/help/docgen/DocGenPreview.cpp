// Feeding a document or a source file to the generator the way the outline window does, and
// the page a rendered document is shown in.
#include "ide/help/docgen/DocGenPreview.h"

#include "ide/help/docgen/DocGen.h"
#include "ide/language/sourcebrowser/SourceBrowserCParser.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"
#include "ide/search/LineSource.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

void resetRun(DocGen &generator)
{
    generator.clearOutput();
    generator.setBlock(DocGen::BlockNone);
    generator.setCurrentLine(-1);
    generator.setOutlineDepth(0);
    generator.clearOutlineSlots();
}

// A character no document holds stands for each line break while the white space is
// simplified, so the runs of blanks shrink and the lines stay.
constexpr char16_t kLineBreakStandIn = 0x9999;

QString pageTitleEscaped(const QString &title)
{
    QString text = title;
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    text.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    text.replace(QChar(0x00B7), QLatin1String("&middot;"));
    return text;
}

}  // namespace

QString docGenDocumentMarkup(const QStringList &lines, int cursorLine)
{
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 16;
    text.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        text += QLatin1String("\\line ") + QString::number(i) + QLatin1Char('\n');
        if (i == cursorLine)
            text += QLatin1String("\\here ");
        text += lines[i];
        text += QLatin1Char('\n');
    }
    text.replace(QLatin1Char('\n'), QChar(kLineBreakStandIn));
    text = text.simplified();
    text.replace(QChar(kLineBreakStandIn), QLatin1Char('\n'));
    return text;
}

QString docGenDocumentPreview(DocGen &generator, const QStringList &lines, int cursorLine,
                              DocGenOutlineView *view)
{
    const QString text = docGenDocumentMarkup(lines, cursorLine);
    resetRun(generator);
    generator.setOutlineView(view);
    return generator.generateHtml(text, nullptr);
}

QString docGenSourcePreview(DocGen &generator, LineSource &lines, const QString &fileName,
                            const QStringList &markerWords)
{
    auto database = std::make_unique<SourceBrowserDatabase>();
    SourceBrowserDatabase *declarations = database.get();
    {
        DocGenSourceBrowserCParser parser(lines, declarations, nullptr);
        parser.parse(fileName, markerWords);
    }
    resetRun(generator);
    generator.setOutlineView(nullptr);
    generator.setDeclarations(std::move(database));

    std::vector<const SourceBrowserObject *> documented;
    auto take = [&documented](const SourceBrowserObject *symbol) {
        if (symbol && symbol->comment.startsWith(QLatin1Char('!')))
            documented.push_back(symbol);
    };
    for (const SourceBrowserMacro *m : declarations->macros.values())
        take(m);
    for (const SourceBrowserContainer *c : declarations->structs.values())
        take(c);
    for (const SourceBrowserVariable *v : declarations->variables)
        take(v);
    for (const SourceBrowserVariable *t : declarations->typedefs.values())
        take(t);
    for (const SourceBrowserMethod *m : declarations->methods)
        take(m);

    QString html;
    for (const SourceBrowserObject *symbol : documented) {
        generator.clearOutput();
        const QString page = generator.documentItem(symbol);
        if (page.isEmpty())
            continue;
        if (!html.isEmpty())
            html += QLatin1String("<hr/>");
        html += page;
    }
    generator.clearOutput();
    return html;
}

void DocGen::previewFile(QString &result, const QString &path, DocGenOutlineView *outlineList, int hereLine,
                         const EnvironmentSettings *settings, const OpenDocumentLines *documents)
{
    result.clear();
    resetRun(*this);
    setOutlineView(nullptr);
    setDeclarations(nullptr);

    LineSource source(path, documents);
    // The complete extension, as it is written: X.DG and a.b.dg are documented as sources.
    if (QFileInfo(path).completeSuffix() == QLatin1String("dg")) {
        QStringList lines;
        QString line;
        while (source.nextLine(line))
            lines.append(line);
        result = docGenPage(QStringLiteral("DocGen document"),
                            docGenDocumentPreview(*this, lines, hereLine, outlineList));
        return;
    }

    QStringList markerWords;
    if (settings)
        if (const PropertyValue *tags = settings->catalogueSetting(QStringLiteral("Text Editor/FIXME Tags")))
            markerWords = tags->toStringList();
    result = docGenSourcePreview(*this, source, QDir::cleanPath(path), markerWords);
    setDeclarations(nullptr);
}

QString docGenPage(const QString &title, const QString &body)
{
    // The title goes in first, so a "%1" in it or in the body is never filled in turn.
    QString page = QStringLiteral(
        "<html>\n"
        "<!--\n"
        "  Written by the Kestrum documentation generator.\n"
        "-->\n"
        "<head>\n"
        "<link rel=\"stylesheet\" href=\"default.css\">\n"
        "<title style=\"H2U\">");
    page += pageTitleEscaped(title);
    page += QStringLiteral(
        "</title>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\n"
        "<!ENTITY nbsp \"&#160;\">\n"
        "<!ENTITY hellip \"&#8230;\">\n"
        "<!ENTITY ndash \"&#8211;\">\n"
        "<!ENTITY mdash \"&#8212;\">\n"
        "<!ENTITY lsquo \"&#8216;\">\n"
        "<!ENTITY rsquo \"&#8217;\">\n"
        "<!ENTITY ldquo \"&#8220;\">\n"
        "<!ENTITY rdquo \"&#8221;\">\n"
        "</head>\n"
        "<body>\n");
    page += body;
    page += QStringLiteral("</body>\n</html>\n");
    return page;
}
