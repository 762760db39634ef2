// Builds the documentation set from its sources. The description names the tree; the pages are
// written once each, and the index counts the words of each page for the node that names it.
#include "ide/help/contents/set/HelpPages.h"

#include "ide/help/docgen/DocGen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <map>
#include <set>

namespace {

QString pageHtml(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html><head>"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                          "<title>%1</title><link rel=\"stylesheet\" type=\"text/css\" href=\"help.css\"></head><body>\n"
                          "%2\n</body></html>\n")
        .arg(title.toHtmlEscaped(), body);
}

class SetBuilder {
public:
    SetBuilder(const QString &sourceDir, const QString &outDir) : source_(sourceDir), out_(outDir) {}

    bool build(QString &error)
    {
        QFile description(source_.filePath(QStringLiteral("contents.xml")));
        if (!description.open(QIODevice::ReadOnly))
            return fail(error, QStringLiteral("cannot read %1").arg(description.fileName()));
        if (!QDir().mkpath(out_.path()))
            return fail(error, QStringLiteral("cannot make %1").arg(out_.path()));
        QXmlStreamReader xml(&description);
        while (!xml.atEnd() && !xml.isStartElement())
            xml.readNext();
        if (xml.name() != QStringLiteral("contents"))
            return fail(error, QStringLiteral("%1: no contents element").arg(description.fileName()));
        if (!element(xml, contents_.root))
            return fail(error, error_);
        if (xml.hasError())
            return fail(error, QStringLiteral("%1:%2: %3").arg(description.fileName()).arg(xml.lineNumber()).arg(xml.errorString()));
        number(contents_.root);
        index();
        return write(error);
    }

private:
    bool fail(QString &error, const QString &message)
    {
        error = message;
        return false;
    }

    // Reads the element the reader stands on into node, with its children.
    bool element(QXmlStreamReader &xml, HelpContentsNode &node)
    {
        const auto attributes = xml.attributes();
        node.title = attributes.value(QStringLiteral("title")).toString();
        const QString page = attributes.value(QStringLiteral("page")).toString();
        const QString href = attributes.value(QStringLiteral("href")).toString();
        if (!page.isEmpty() && !makePage(page, node.title, node.location))
            return false;
        if (!href.isEmpty())
            node.location = href;
        while (xml.readNextStartElement()) {
            if (xml.name() == QStringLiteral("topic")) {
                node.children.emplace_back();
                if (!element(xml, node.children.back()))
                    return false;
            } else if (xml.name() == QStringLiteral("guide")) {
                node.children.emplace_back();
                if (!guide(xml.attributes().value(QStringLiteral("file")).toString(), node.children.back()))
                    return false;
                xml.skipCurrentElement();
            } else if (xml.name() == QStringLiteral("file")) {
                const QString name = xml.attributes().value(QStringLiteral("name")).toString();
                if (!copyFile(name))
                    return false;
                xml.skipCurrentElement();
            } else {
                xml.skipCurrentElement();
            }
        }
        return true;
    }

    bool readSource(const QString &name, QString &text)
    {
        QFile file(source_.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("cannot read %1").arg(file.fileName());
            return false;
        }
        text = QString::fromUtf8(file.readAll());
        return true;
    }

    bool writePage(const QString &name, const QString &html)
    {
        if (!written_.insert(name).second) {
            error_ = QStringLiteral("page %1 is written twice").arg(name);
            return false;
        }
        QFile file(out_.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(html.toUtf8()) < 0) {
            error_ = QStringLiteral("cannot write %1").arg(file.fileName());
            return false;
        }
        pages_[name] = html;
        return true;
    }

    bool copyFile(const QString &name)
    {
        if (!QFileInfo(source_.filePath(name)).isReadable()) {
            error_ = QStringLiteral("cannot read %1").arg(source_.filePath(name));
            return false;
        }
        QFile::remove(out_.filePath(name));
        if (!QFile::copy(source_.filePath(name), out_.filePath(name))) {
            error_ = QStringLiteral("cannot write %1").arg(out_.filePath(name));
            return false;
        }
        return true;
    }

    // "x.dg#part" makes x.htm from DocGen markup; "x.htm" is copied as it stands.
    bool makePage(const QString &page, const QString &title, QString &location)
    {
        const qsizetype hash = page.indexOf(QLatin1Char('#'));
        const QString file = hash < 0 ? page : page.left(hash);
        const QString fragment = hash < 0 ? QString() : page.mid(hash);
        QString name = file;
        if (file.endsWith(QStringLiteral(".dg"))) {
            name = file.left(file.size() - 3) + QStringLiteral(".htm");
            if (!written_.count(name)) {
                QString markup;
                if (!readSource(file, markup))
                    return false;
                DocGen generator;
                generator.setBaseDirectory(source_.path());
                const QString heading = QStringLiteral("<h1>") + title.toHtmlEscaped() + QStringLiteral("</h1>");
                if (!writePage(name, pageHtml(title, heading + generator.generateHtml(markup, nullptr))))
                    return false;
            }
        } else if (!written_.count(name)) {
            QString html;
            if (!readSource(file, html) || !writePage(name, html))
                return false;
        }
        location = name + fragment;
        return true;
    }

    // The guide: its text before the first "## " is guide.htm, each "## " section a page of its
    // own and each "### " heading a place in it.
    bool guide(const QString &file, HelpContentsNode &node)
    {
        QString markdown;
        if (!readSource(file, markdown))
            return false;
        QStringList sections{QString()};
        QStringList titles{QString()};
        bool fence = false;
        for (const QString &line : markdown.split(QLatin1Char('\n'))) {
            if (line.trimmed().startsWith(QStringLiteral("```")))
                fence = !fence;
            if (!fence && line.startsWith(QStringLiteral("## "))) {
                sections << QString();
                titles << line.mid(3).trimmed();
            } else if (!fence && line.startsWith(QStringLiteral("# ")) && titles.size() == 1) {
                titles[0] = line.mid(2).trimmed();
            }
            sections.back() += line + QLatin1Char('\n');
        }
        node.title = titles[0];
        node.location = QStringLiteral("guide.htm");
        QString home = markdownToHtml(sections[0]);
        QString list = QStringLiteral("<ul>\n");
        for (qsizetype s = 1; s < sections.size(); ++s) {
            const QString name = QStringLiteral("guide_%1.htm").arg(s, 2, 10, QLatin1Char('0'));
            list += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n").arg(name, titles[s].toHtmlEscaped());
            HelpContentsNode section;
            section.title = titles[s];
            section.location = name;
            static const QRegularExpression sub(QStringLiteral(R"(^### (.*)$)"), QRegularExpression::MultilineOption);
            bool inFence = false;
            for (const QString &line : sections[s].split(QLatin1Char('\n'))) {
                if (line.trimmed().startsWith(QStringLiteral("```")))
                    inFence = !inFence;
                const auto m = sub.match(line);
                if (!inFence && m.hasMatch()) {
                    HelpContentsNode place;
                    place.title = m.captured(1).trimmed();
                    place.location = name + QLatin1Char('#') + markdownAnchor(place.title);
                    section.children.push_back(std::move(place));
                }
            }
            if (!writePage(name, pageHtml(titles[s], markdownToHtml(sections[s]))))
                return false;
            node.children.push_back(std::move(section));
        }
        list += QStringLiteral("</ul>\n");
        return writePage(node.location, pageHtml(node.title, home + list));
    }

    void number(HelpContentsNode &node)
    {
        node.nodeNumber = ++next_;
        for (HelpContentsNode &child : node.children)
            number(child);
    }

    void index()
    {
        std::map<QString, std::map<qint32, qint32>> words;
        std::set<QString> counted;
        std::vector<const HelpContentsNode *> walk{&contents_.root};
        while (!walk.empty()) {
            const HelpContentsNode *node = walk.back();
            walk.pop_back();
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
                walk.push_back(&*it);
            const auto page = pages_.find(node->location);
            if (page == pages_.end() || !counted.insert(node->location).second)
                continue;
            for (const QString &word : tokenizeSearchText(htmlPageText(page->second)))
                ++words[word.toLower()][node->nodeNumber];
        }
        for (const auto &[word, pages] : words) {
            HelpIndexWord entry{word, {}};
            for (const auto &[nodeNumber, frequency] : pages)
                entry.pages.push_back({nodeNumber, frequency});
            contents_.words.push_back(std::move(entry));
        }
    }

    static void describe(QXmlStreamWriter &xml, const HelpContentsNode &node)
    {
        xml.writeStartElement(QStringLiteral("topic"));
        xml.writeAttribute(QStringLiteral("title"), node.title);
        if (!node.location.isEmpty())
            xml.writeAttribute(QStringLiteral("location"), node.location);
        xml.writeAttribute(QStringLiteral("node"), QString::number(node.nodeNumber));
        for (const HelpContentsNode &child : node.children)
            describe(xml, child);
        xml.writeEndElement();
    }

    // The contents window puts each child it reads before the ones read earlier, so the file
    // lists children last first for the tree to show them in their order.
    static void lastFirst(HelpContentsNode &node)
    {
        std::reverse(node.children.begin(), node.children.end());
        for (HelpContentsNode &child : node.children)
            lastFirst(child);
    }

    bool write(QString &error)
    {
        HelpContents stored = contents_;
        lastFirst(stored.root);
        QFile binary(out_.filePath(QStringLiteral("contents.bin")));
        if (!binary.open(QIODevice::WriteOnly | QIODevice::Truncate) || binary.write(writeHelpContents(stored)) < 0)
            return fail(error, QStringLiteral("cannot write %1").arg(binary.fileName()));
        QFile description(out_.filePath(QStringLiteral("contents.xml")));
        if (!description.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(error, QStringLiteral("cannot write %1").arg(description.fileName()));
        QXmlStreamWriter xml(&description);
        xml.setAutoFormatting(true);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("contents"));
        describe(xml, contents_.root);
        xml.writeEndElement();
        xml.writeEndDocument();
        return true;
    }

    QDir source_;
    QDir out_;
    HelpContents contents_;
    std::set<QString> written_;
    std::map<QString, QString> pages_;
    qint32 next_ = 0;
    QString error_;
};

} // namespace

bool buildHelpSet(const QString &sourceDir, const QString &outDir, QString &error)
{
    return SetBuilder(sourceDir, outDir).build(error);
}
