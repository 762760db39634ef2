// The user guide's Markdown as help pages. Only what the guide uses is read; the test of the
// built set parses every page it gives with libxml2's HTML parser.
#include "ide/help/contents/set/HelpPages.h"

#include <QRegularExpression>

namespace {

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

QString inlineHtml(const QString &text)
{
    // Code spans first, so that nothing inside them is read as emphasis or a link.
    QStringList codes;
    QString rest;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('`')) {
            const qsizetype end = text.indexOf(QLatin1Char('`'), i + 1);
            if (end > i) {
                rest += QChar(0xE000 + int(codes.size()));
                codes << QStringLiteral("<tt>") + escaped(text.mid(i + 1, end - i - 1)) + QStringLiteral("</tt>");
                i = end;
                continue;
            }
        }
        rest += text[i];
    }
    QString html = escaped(rest);
    static const QRegularExpression link(QStringLiteral(R"(\[([^\]]+)\]\(([^)\s]+)\))"));
    static const QRegularExpression bold(QStringLiteral(R"(\*\*(.+?)\*\*)"));
    static const QRegularExpression italic(QStringLiteral(R"((?<![\w*])\*(?=\S)(.+?)(?<=\S)\*(?![\w*]))"));
    html.replace(link, QStringLiteral("<a href=\"\\2\">\\1</a>"));
    html.replace(bold, QStringLiteral("<b>\\1</b>"));
    html.replace(italic, QStringLiteral("<i>\\1</i>"));
    QString out;
    out.reserve(html.size());
    for (QChar c : html) {
        const int index = c.unicode() - 0xE000;
        if (index >= 0 && index < codes.size())
            out += codes[index];
        else
            out += c;
    }
    return out;
}

struct ListStart {
    bool ok = false;
    bool numbered = false;
    QString text;
};

ListStart listStart(const QString &line)
{
    static const QRegularExpression item(QStringLiteral(R"(^ {0,3}([-*]|\d+\.)\s+(.*)$)"));
    const auto m = item.match(line);
    if (!m.hasMatch())
        return {};
    return {true, m.captured(1).back().isDigit() || m.captured(1).endsWith(QLatin1Char('.')), m.captured(2)};
}

QStringList tableCells(QString line)
{
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('|')))
        line.remove(0, 1);
    if (line.endsWith(QLatin1Char('|')))
        line.chop(1);
    QStringList cells = line.split(QLatin1Char('|'));
    for (QString &cell : cells)
        cell = cell.trimmed();
    return cells;
}

bool isBlockStart(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('#')) || t.startsWith(QStringLiteral("```")) || t.startsWith(QLatin1Char('|'))
        || t.startsWith(QStringLiteral("<!--")) || listStart(line).ok;
}

} // namespace

QString markdownAnchor(const QString &heading)
{
    QString anchor;
    bool dash = false;
    for (QChar c : heading.toLower()) {
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            if (dash && !anchor.isEmpty())
                anchor += QLatin1Char('-');
            anchor += c;
            dash = false;
        } else {
            dash = true;
        }
    }
    return anchor;
}

QString markdownToHtml(const QString &markdown)
{
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QString html;
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString &line = lines[i];
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            ++i;
            continue;
        }
        if (trimmed.startsWith(QStringLiteral("<!--"))) {
            while (i < lines.size() && !lines[i].contains(QStringLiteral("-->")))
                ++i;
            ++i;
            continue;
        }
        if (trimmed.startsWith(QStringLiteral("```"))) {
            static const QRegularExpression file(QStringLiteral(R"(file=(\S+))"));
            const auto name = file.match(trimmed);
            QStringList code;
            for (++i; i < lines.size() && !lines[i].trimmed().startsWith(QStringLiteral("```")); ++i)
                code << lines[i];
            ++i;
            if (name.hasMatch())
                html += QStringLiteral("<p class=\"file\"><tt>") + escaped(name.captured(1)) + QStringLiteral("</tt></p>\n");
            html += QStringLiteral("<pre class=\"zqk-code\">") + escaped(code.join(QLatin1Char('\n'))) + QStringLiteral("</pre>\n");
            continue;
        }
        static const QRegularExpression headingLine(QStringLiteral(R"(^(#{1,6})\s+(.*)$)"));
        if (const auto m = headingLine.match(trimmed); m.hasMatch()) {
            const QString level = QString::number(m.captured(1).size());
            html += QStringLiteral("<h%1 id=\"%2\">%3</h%1>\n")
                        .arg(level, markdownAnchor(m.captured(2)), inlineHtml(m.captured(2)));
            ++i;
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('|'))) {
            QList<QStringList> rows;
            for (; i < lines.size() && lines[i].trimmed().startsWith(QLatin1Char('|')); ++i)
                rows << tableCells(lines[i]);
            static const QRegularExpression rule(QStringLiteral(R"(^:?-+:?$)"));
            const bool header = rows.size() > 1 && std::all_of(rows[1].begin(), rows[1].end(), [](const QString &c) {
                return rule.match(c).hasMatch();
            });
            html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");
            for (qsizetype r = 0; r < rows.size(); ++r) {
                if (header && r == 1)
                    continue;
                const QString cell = header && r == 0 ? QStringLiteral("th") : QStringLiteral("td");
                html += QStringLiteral("<tr>");
                for (const QString &text : rows[r])
                    html += QStringLiteral("<%1>%2</%1>").arg(cell, inlineHtml(text));
                html += QStringLiteral("</tr>\n");
            }
            html += QStringLiteral("</table>\n");
            continue;
        }
        if (const ListStart first = listStart(line); first.ok) {
            const QString tag = first.numbered ? QStringLiteral("ol") : QStringLiteral("ul");
            html += QStringLiteral("<%1>\n").arg(tag);
            while (i < lines.size()) {
                const ListStart item = listStart(lines[i]);
                if (!item.ok || item.numbered != first.numbered)
                    break;
                QStringList text{item.text};
                for (++i; i < lines.size() && !lines[i].trimmed().isEmpty() && !isBlockStart(lines[i]); ++i)
                    text << lines[i].trimmed();
                html += QStringLiteral("<li>") + inlineHtml(text.join(QLatin1Char('\n'))) + QStringLiteral("</li>\n");
                // A blank line between items keeps the list.
                qsizetype next = i;
                while (next < lines.size() && lines[next].trimmed().isEmpty())
                    ++next;
                if (next < lines.size() && listStart(lines[next]).ok)
                    i = next;
            }
            html += QStringLiteral("</%1>\n").arg(tag);
            continue;
        }
        QStringList paragraph;
        for (; i < lines.size() && !lines[i].trimmed().isEmpty() && !isBlockStart(lines[i]); ++i)
            paragraph << lines[i].trimmed();
        if (paragraph.isEmpty()) {
            // A line that starts a block but was not taken by one (a lone "#" word, say).
            paragraph << lines[i].trimmed();
            ++i;
        }
        html += QStringLiteral("<p>") + inlineHtml(paragraph.join(QLatin1Char('\n'))) + QStringLiteral("</p>\n");
    }
    return html;
}

QString htmlPageText(const QString &html)
{
    QString text;
    text.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        if (c == QLatin1Char('<')) {
            if (html.mid(i, 4) == QStringLiteral("<!--")) {
                const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
                i = end < 0 ? html.size() : end + 2;
            } else {
                const qsizetype end = html.indexOf(QLatin1Char('>'), i + 1);
                i = end < 0 ? html.size() : end;
            }
            text += QLatin1Char(' ');
        } else if (c == QLatin1Char('&')) {
            const qsizetype end = html.indexOf(QLatin1Char(';'), i + 1);
            if (end < 0 || end - i > 10) {
                text += c;
                continue;
            }
            const QString name = html.mid(i + 1, end - i - 1);
            i = end;
            if (name == QStringLiteral("amp"))
                text += QLatin1Char('&');
            else if (name == QStringLiteral("lt"))
                text += QLatin1Char('<');
            else if (name == QStringLiteral("gt"))
                text += QLatin1Char('>');
            else if (name == QStringLiteral("quot"))
                text += QLatin1Char('"');
            else if (name.startsWith(QLatin1Char('#'))) {
                bool ok = false;
                const uint code = name.startsWith(QStringLiteral("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
                text += ok && code < 0x10000 ? QChar(char16_t(code)) : QChar(QLatin1Char(' '));
            } else {
                text += QLatin1Char(' ');
            }
        } else {
            text += c;
        }
    }
    return text;
}
