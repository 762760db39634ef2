// Feeding a document or a source file to the generator the way the outline window does.
#include "ide/help/docgen/DocGenPreview.h"

#include "ide/help/docgen/DocGen.h"
#include "ide/language/sourcebrowser/SourceBrowserCParser.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"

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

}  // namespace

QString docGenDocumentPreview(DocGen &generator, const QStringList &lines, int cursorLine,
                              DocGenOutlineView *view)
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
    resetRun(generator);
    generator.setOutlineView(view);
    return generator.generateHtml(text, nullptr);
}

QString docGenSourcePreview(DocGen &generator, LineSource &lines, const QString &fileName)
{
    auto database = std::make_unique<SourceBrowserDatabase>();
    SourceBrowserDatabase *declarations = database.get();
    {
        DocGenSourceBrowserCParser parser(lines, declarations, nullptr);
        parser.parse(fileName);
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
    for (const SourceBrowserContainer *c : declarations->classes.values())
        take(c);
    for (const SourceBrowserContainer *c : declarations->structs.values())
        take(c);
    for (const SourceBrowserMethod *m : declarations->methods)
        take(m);
    for (const SourceBrowserVariable *v : declarations->variables)
        take(v);
    for (const SourceBrowserVariable *t : declarations->typedefs.values())
        take(t);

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
