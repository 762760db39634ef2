// Turns scanner cells into spans; the scanners are cached because one preview may hold many
// code blocks of one language.
#include "ide/help/docgen/DocGenColour.h"

#include "core/Formatting.h"
#include "ide/help/docgen/DocGenShared.h"

#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerRegistry.h"

#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace {

// Most runs hold nothing to escape; they are copied without the escape's passes.
void appendEscaped(QString &out, const QString &run)
{
    for (QChar c : run) {
        const char16_t u = c.unicode();
        if (u == '&' || u == '<' || u == '>' || u == '"' || u == '\'' || u == 0x00B7) {
            out += htmlEscape(run);
            return;
        }
    }
    out += run;
}

// Attribute markers (spelling, bold, band) carry no colour class; they are not spans here.
bool isAttributeMarker(char16_t code)
{
    const char16_t low = code & 0xFF;
    return code >= 0x100 && (low == 0x1B || low == 0x1C);
}

QStringView basicLine(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i].isSpace())
        ++i;
    while (i < line.size() && line[i] >= QLatin1Char('0') && line[i] <= QLatin1Char('9'))
        ++i;
    if (i < line.size() && line[i].isSpace())
        ++i;
    QStringView rest = line.mid(i);
    if (rest.trimmed() == QLatin1String("'"))
        return {};
    return rest;
}

}  // namespace

QString codeClassName(int code)
{
    static const char *const names[] = {
        "text", "literal", "comment", "keyword", "disassembly", "markup", "control", "operator",
        "register", "function", "fixme", "attention", nullptr, "doc-keyword", "doc-argument",
        "doc-code", "attribute"};
    if (code < 0 || code >= int(std::size(names)) || !names[code])
        return QString();
    return QLatin1String(names[code]);
}

QString guessCodeLanguage(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("bas"))
        return QStringLiteral("basic");
    if (ext == QLatin1String("xml") || ext == QLatin1String("kxp"))
        return QStringLiteral("xml");
    if (ext == QLatin1String("c") || ext == QLatin1String("cpp") || ext == QLatin1String("h") ||
        ext == QLatin1String("hpp"))
        return QStringLiteral("c");
    if (ext == QLatin1String("js"))
        return QStringLiteral("javascript");
    return QStringLiteral("plain");
}

QString colorizeLines(const QString &text, CodeEditParser &scanner, bool basicMode)
{
    QString out;
    out.reserve(text.size() * 2);
    scanner.setState(0);
    std::vector<char16_t> line;
    std::vector<char16_t> cells;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        const bool last = end < 0;
        if (last)
            end = text.size();
        QStringView piece = QStringView(text).mid(start, end - start);
        if (basicMode)
            piece = basicLine(piece);
        line.assign(piece.utf16(), piece.utf16() + piece.size());
        line.push_back(0);
        const std::size_t capacity = scannerOutputCapacity(std::size_t(piece.size()));
        cells.assign(capacity, 0);
        scanner.scanLine(line.data(), cells.data(), capacity, nullptr);
        // A span opens with its first character, so a marker with nothing after it leaves
        // no empty span behind. The characters of a run are escaped together.
        int open = -1;
        int pending = -1;
        QString run;
        for (std::size_t i = 0; i < capacity && cells[i]; ++i) {
            const char16_t cell = cells[i];
            if (cell == kScannerMarker) {
                // A class unit may be 0 (plain text), so it is read whatever it holds.
                if (i + 1 >= capacity)
                    break;
                const char16_t code = cells[++i];
                if (!isAttributeMarker(code))
                    pending = code;
                continue;
            }
            if (pending >= 0) {
                appendEscaped(out, run);
                run.clear();
                if (open >= 0)
                    out += QLatin1String("</span>");
                const QString name = codeClassName(pending);
                if (name.isEmpty())
                    out += QLatin1String("<span>");
                else
                    out += QLatin1String("<span class=\"zqk-code-") + name + QLatin1String("\">");
                open = pending;
                pending = -1;
            }
            run += QChar(cell);
        }
        appendEscaped(out, run);
        if (open >= 0)
            out += QLatin1String("</span>");
        out += QLatin1Char('\n');
        if (last)
            break;
        start = end + 1;
    }
    out.replace(QLatin1String("\\vdots"), QLatin1String("&#x205e;"));
    out.replace(QLatin1String("\\hdots"), QLatin1String("&hellip;"));
    out.replace(QLatin1String("\\..."), QLatin1String("&hellip;"));
    return out;
}

QString highlightCode(const QString &text, const QString &language)
{
    // Scanners keep state between lines, so one block is coloured at a time.
    DocGenShared &shared = docGenShared();
    QMutexLocker lock(&shared.scannerMutex);
    auto &cache = shared.scanners;
    auto it = cache.find(language);
    if (it == cache.end()) {
        std::unique_ptr<CodeEditParser> scanner = createParser(language);
        if (!scanner)
            return htmlEscape(text);
        it = cache.emplace(language, std::move(scanner)).first;
    }
    return colorizeLines(text, *it->second, language == QLatin1String("basic"));
}
