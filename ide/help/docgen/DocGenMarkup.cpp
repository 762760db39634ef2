// Reading DocGen markup: command names, their argument forms, plain characters by block state,
// table and matrix cells, and the HTML each command writes.
#include "ide/help/docgen/DocGen.h"

#include "ide/help/docgen/DocGenColour.h"
#include "core/Formatting.h"
#include "ide/help/docgen/DocGenServices.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace {

enum class Cmd {
    Document, Subtitle, Choose, Include, Copyin, Present, Reset, Line, Here, Self, Literal,
    TildeLiteral, Wrap, Img, Screen, Code, Pre, Close, EndMatrix, Term, Item, Step, Param, Return,
    Xref, Titleref, Show, Matrix, Table, Synopsis, Heading5, Begin, Nothing, Contents, Menu, Key,
    Tip, Property, Envpage, Heading, Copy, Section, Overview, Subsection, Style, Title, Task, Side,
    Split,
};

struct Entry {
    Cmd cmd;
    const char *first = nullptr;
    const char *second = nullptr;
};

const QHash<QString, Entry> &commandTable()
{
    static const QHash<QString, Entry> table = [] {
        QHash<QString, Entry> t;
        auto add = [&t](std::initializer_list<const char *> names, Entry e) {
            for (const char *n : names)
                t.insert(QLatin1String(n), e);
        };
        add({"document"}, {Cmd::Document, "<document>", "</document>"});
        add({"subtitle"}, {Cmd::Subtitle, "<subtitle>", "</subtitle>"});
        add({"choose"}, {Cmd::Choose, "press"});
        add({"Choose"}, {Cmd::Choose, "Press"});
        add({"choosing"}, {Cmd::Choose, "pressing"});
        add({"Choosing"}, {Cmd::Choose, "Pressing"});
        add({"include", "begin", "rem", "fixme", "review"}, {Cmd::Include});
        add({"copyin"}, {Cmd::Copyin});
        add({"present"}, {Cmd::Present});
        add({"brief", "ingroup", "grouporder"}, {Cmd::Reset});
        add({"line"}, {Cmd::Line});
        add({"here"}, {Cmd::Here});
        add({"@", "$", "|"}, {Cmd::Self});
        add({"&"}, {Cmd::Literal, "&amp;"});
        add({"<", "lt"}, {Cmd::Literal, "&lt;"});
        add({">", "gt"}, {Cmd::Literal, "&gt;"});
        add({"\\"}, {Cmd::Literal, "&#x5c;"});
        add({","}, {Cmd::Literal, "&#x202f;"});
        add({"-"}, {Cmd::Literal, "&ndash;"});
        add({"--"}, {Cmd::Literal, "&mdash;"});
        add({"n", "br"}, {Cmd::Literal, "<br/>"});
        add({"or"}, {Cmd::TildeLiteral, "&mdash;or&mdash;"});
        add({"vdots", ":"}, {Cmd::TildeLiteral, "&#x205e;"});
        add({"hdots"}, {Cmd::TildeLiteral, "&hellip;"});
        static const char *const characters[][2] = {
            {"plusminus", "&plusmn;"}, {"minus", "&#x2212;"}, {"inf", "&#x221e;"},
            {"times", "&#xd7;"}, {"pi", "&#x3c0;"}, {"divide", "&#xf7;"},
            {"theta", "&#x3B8;"}, {"ge", "&#x2265;"}, {"psi", "&#x3C8;"}, {"le", "&#x2264;"},
            {"phi", "&#x3C6;"}, {"ne", "&#x2260;"}, {"half", "&#xbd;"}, {"up", "&#x2191;"},
            {"quarter", "&#xbc;"}, {"down", "&#x2193;"}, {"threequarter", "&#xbe;"},
            {"updown", "&#x2195;"}, {"divslash", "&#x2215;"}, {"bullet", "&#x2219;"}};
        for (const auto &c : characters)
            add({c[0]}, {Cmd::TildeLiteral, c[1]});
        add({"a", "f", "m", "b", "ui"}, {Cmd::Wrap, "<b>", "</b>"});
        add({"dq"}, {Cmd::Wrap, "&ldquo;", "&rdquo;"});
        add({"q", "sq"}, {Cmd::Wrap, "&lsquo;", "&rsquo;"});
        add({"u"}, {Cmd::Wrap, "<u>", "</u>"});
        add({"bi"}, {Cmd::Wrap, "<b><i>", "</i></b>"});
        add({"i", "em", "e"}, {Cmd::Wrap, "<i>", "</i>"});
        add({"big"}, {Cmd::Wrap, "<big>", "</big>"});
        add({"input"}, {Cmd::Wrap, "<b>", "</b> &#8629;"});
        add({"p", "file", "c", "tt"}, {Cmd::Wrap, "<tt>", "</tt>"});
        add({"sub"}, {Cmd::Wrap, "<sub>", "</sub>"});
        add({"sup"}, {Cmd::Wrap, "<sup>", "</sup>"});
        add({"img"}, {Cmd::Img});
        add({"screen"}, {Cmd::Screen});
        add({"code"}, {Cmd::Code});
        add({"pre"}, {Cmd::Pre});
        add({"endcode", "endpre", "endtable", "description", "desc", "ts", "note", "stds",
             "standards", "port", "portability"},
            {Cmd::Close});
        add({"endmatrix"}, {Cmd::EndMatrix});
        add({"term"}, {Cmd::Term});
        add({"item"}, {Cmd::Item});
        add({"step"}, {Cmd::Step});
        add({"param"}, {Cmd::Param});
        add({"return"}, {Cmd::Return});
        add({"xref", "ref"}, {Cmd::Xref});
        add({"titleref"}, {Cmd::Titleref});
        add({"show"}, {Cmd::Show});
        add({"matrix"}, {Cmd::Matrix});
        add({"table"}, {Cmd::Table});
        add({"synopsis"}, {Cmd::Synopsis});
        add({"errors"}, {Cmd::Heading5, "<h5>Errors</h5>"});
        add({"sa", "seealso"}, {Cmd::Heading5, "<h5>See Also</h5>"});
        add({"rv", "returns"}, {Cmd::Heading5, "<h5>Return Value</h5>"});
        add({"end"}, {Cmd::Nothing});
        add({"contents"}, {Cmd::Contents});
        add({"menu"}, {Cmd::Menu});
        add({"key"}, {Cmd::Key});
        add({"tip"}, {Cmd::Tip});
        add({"property"}, {Cmd::Property});
        add({"envpage"}, {Cmd::Envpage});
        add({"h1", "h2", "h3"}, {Cmd::Heading});
        add({"copy"}, {Cmd::Copy});
        add({"section"}, {Cmd::Section});
        add({"overview"}, {Cmd::Overview});
        add({"subsection"}, {Cmd::Subsection});
        add({"style"}, {Cmd::Style});
        add({"title"}, {Cmd::Title});
        add({"task"}, {Cmd::Task});
        add({"side"}, {Cmd::Side});
        add({"split"}, {Cmd::Split});
        return t;
    }();
    return table;
}

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool isAsciiPunct(QChar c)
{
    const char16_t u = c.unicode();
    return u > 0x20 && u < 0x7F && !isAsciiAlnum(c);
}

bool isAsciiSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

// An image name without an extension is a PNG picture.
QString imageName(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return name.indexOf(QLatin1Char('.'), slash + 1) < 0 ? name + QStringLiteral(".png") : name;
}

}  // namespace

void DocGen::processText()
{
    const qsizetype n = text_.size();
    while (pos_ < n) {
        const QChar c = text_[pos_];
        if (c == QLatin1Char('|') && block_ == BlockMatrix) {
            ++pos_;
            matrixCell();
        } else if (c == QLatin1Char('|') && block_ == BlockTable) {
            tableCell();
        } else if (c == QLatin1Char('\\')) {
            command();
        } else {
            ++pos_;
            plainCharacter(c);
        }
    }
}

void DocGen::plainCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (block_ == BlockNone) {
        if (u == ' ' || u == '\n' || u == '\r' || u == '\t')
            return;
        setBlock(BlockParagraph);
    }
    if (u == 0x00B7) {
        output_ += QLatin1String("&#160;");
        return;
    }
    if (block_ == BlockCode) {
        if (u == 0x00A0)
            output_ += QLatin1Char(' ');
        else if (u == '>')
            output_ += QLatin1String("&gt;");
        else
            output_ += c;
        return;
    }
    if (u == '\n') {
        qsizetype p = pos_;
        int newlines = 1;
        while (p < text_.size() && (text_[p] == QLatin1Char('\n') || text_[p] == QLatin1Char('\r'))) {
            if (text_[p] == QLatin1Char('\n'))
                ++newlines;
            ++p;
        }
        if (newlines >= 2) {
            pos_ = p;
            setBlock(BlockNone);
        } else {
            output_ += QLatin1Char('\n');
        }
        return;
    }
    if (u == '<' && pos_ < text_.size() && text_[pos_] == QLatin1Char('>')) {
        ++pos_;
        output_ += QLatin1String("&nbsp;");
        return;
    }
    output_ += c;
}

void DocGen::command()
{
    ++pos_;
    const qsizetype n = text_.size();
    QString name;
    if (text_.mid(pos_).startsWith(QLatin1String("..."))) {
        name = QStringLiteral("hdots");
        pos_ += 3;
    } else if (pos_ < n && isAsciiPunct(text_[pos_])) {
        name = text_[pos_++];
        if (pos_ < n && text_[pos_] == QLatin1Char('-')) {
            name += QLatin1Char('-');
            ++pos_;
        }
    } else {
        const qsizetype start = pos_;
        while (pos_ < n && isAsciiAlnum(text_[pos_]))
            ++pos_;
        name = text_.mid(start, pos_ - start).toString();
    }
    runCommand(name);
}

void DocGen::skipSpaces()
{
    while (pos_ < text_.size() && (text_[pos_] == QLatin1Char(' ') || text_[pos_] == QLatin1Char('\t')))
        ++pos_;
}

void DocGen::skipSpacesAndOneNewline()
{
    skipSpaces();
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\r'))
        ++pos_;
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\n'))
        ++pos_;
}

void DocGen::skipBlankSpace()
{
    while (pos_ < text_.size() && (text_[pos_] == QLatin1Char(' ') || text_[pos_] == QLatin1Char('\t') ||
                                   text_[pos_] == QLatin1Char('\n') || text_[pos_] == QLatin1Char('\r')))
        ++pos_;
}

void DocGen::tildeRule()
{
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('~'))
        ++pos_;
}

QString DocGen::bracedArgument()
{
    ++pos_;
    const qsizetype start = pos_;
    while (pos_ < text_.size() && text_[pos_] != QLatin1Char('}') && text_[pos_] != QLatin1Char('\n'))
        ++pos_;
    const QString argument = text_.mid(start, pos_ - start).toString();
    if (pos_ < text_.size())
        ++pos_;
    return argument;
}

QString DocGen::wordArgument()
{
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('{'))
        return bracedArgument();
    skipSpaces();
    const qsizetype start = pos_;
    if (pos_ < text_.size() && (isAsciiAlnum(text_[pos_]) || text_[pos_] == QLatin1Char('_'))) {
        while (pos_ < text_.size() && (isAsciiAlnum(text_[pos_]) || text_[pos_] == QLatin1Char('_')))
            ++pos_;
    } else {
        while (pos_ < text_.size() && !isAsciiSpace(text_[pos_]) && text_[pos_] != QLatin1Char('\\'))
            ++pos_;
    }
    return text_.mid(start, pos_ - start).toString();
}

QString DocGen::lineArgument()
{
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('{'))
        return bracedArgument();
    skipSpaces();
    const qsizetype start = pos_;
    while (pos_ < text_.size() && text_[pos_] != QLatin1Char('\n') && text_[pos_] != QLatin1Char('\\'))
        ++pos_;
    QString argument = text_.mid(start, pos_ - start).toString();
    // A CR LF line end is one line end, not part of the argument.
    if (argument.endsWith(QLatin1Char('\r')))
        argument.chop(1);
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\n'))
        ++pos_;
    return argument;
}

bool DocGen::runCommand(const QString &name)
{
    const QHash<QString, Entry> &table = commandTable();
    const auto it = table.constFind(name);
    if (it == table.cend())
        return false;
    const Entry &e = *it;
    switch (e.cmd) {
    case Cmd::Document:
    case Cmd::Subtitle: {
        const QString argument = lineArgument();
        setBlock(BlockNone);
        output_ += QLatin1String(e.first);
        output_ += htmlEscape(argument);
        output_ += QLatin1String(e.second);
        break;
    }
    case Cmd::Choose:
        actionReference(QLatin1String(e.first), wordArgument());
        break;
    case Cmd::Include:
        lineArgument();
        break;
    case Cmd::Copyin: {
        const QString name = lineArgument().trimmed();
        setBlock(BlockNone);
        bool ok = false;
        const QString content = readFile(name, &ok);
        if (ok)
            output_ += content;
        break;
    }
    case Cmd::Present:
        present();
        break;
    case Cmd::Reset:
        lineArgument();
        block_ = BlockNone;
        break;
    case Cmd::Line: {
        bool ok = false;
        const int line = wordArgument().toInt(&ok);
        currentLine_ = ok ? line : 0;
        break;
    }
    case Cmd::Here:
        openCurrentPath();
        break;
    case Cmd::Self:
        setBlock(BlockParagraph);
        output_ += name;
        break;
    case Cmd::Literal:
        setBlock(BlockParagraph);
        output_ += QLatin1String(e.first);
        break;
    case Cmd::TildeLiteral:
        setBlock(BlockParagraph);
        output_ += QLatin1String(e.first);
        tildeRule();
        break;
    case Cmd::Wrap: {
        const QString argument = wordArgument();
        setBlock(BlockParagraph);
        output_ += QLatin1String(e.first);
        output_ += htmlEscape(argument);
        output_ += QLatin1String(e.second);
        break;
    }
    case Cmd::Img: {
        const QString image = imageName(wordArgument());
        setBlock(BlockParagraph);
        output_ += QStringLiteral("<img src=\"%1\" />").arg(image);
        break;
    }
    case Cmd::Screen: {
        const QString argument = wordArgument().simplified();
        const qsizetype space = argument.indexOf(QLatin1Char(' '));
        const QString image = imageName(space < 0 ? argument : argument.left(space));
        const QString alt = space < 0 ? QString() : argument.mid(space + 1);
        setBlock(BlockParagraph);
        if (alt.isEmpty())
            output_ += QStringLiteral("<img class=\"screen\" src=\"%1\" />").arg(image);
        else
            output_ += QStringLiteral("<img class=\"screen\" src=\"%1\" alt=\"%2\"/>").arg(image, alt);
        break;
    }
    case Cmd::Code:
        codeBlock();
        break;
    case Cmd::Pre:
        skipSpacesAndOneNewline();
        setBlock(BlockCode);
        break;
    case Cmd::Close:
        setBlock(BlockNone);
        break;
    case Cmd::EndMatrix:
        endMatrix();
        break;
    case Cmd::Term:
        if (block_ == BlockDefinitionList)
            output_ += QLatin1String("</dd>\n<dt>");
        else
            setBlock(BlockDefinitionList);
        skipBlankSpace();
        break;
    case Cmd::Item: {
        QString label;
        if (pos_ < text_.size() && text_[pos_] == QLatin1Char('{'))
            label = bracedArgument();
        if (block_ == BlockBulletList)
            output_ += QLatin1String("</li>\n<li>");
        else if (block_ == BlockDefinitionList)
            output_ += QLatin1String("</dt>\n<dd>");
        else
            setBlock(BlockBulletList);
        if (!label.isEmpty()) {
            output_ += QLatin1String("<i>");
            output_ += htmlEscape(label);
            output_ += QLatin1String("</i>:&nbsp;&nbsp;");
        }
        skipBlankSpace();
        break;
    }
    case Cmd::Step:
        if (block_ == BlockNumberedList)
            output_ += QLatin1String("</li>\n<li>");
        else
            setBlock(BlockNumberedList);
        break;
    case Cmd::Param: {
        const QString argument = wordArgument();
        setBlock(BlockNone);
        setBlock(BlockParagraph);
        output_ += QLatin1String("<b>");
        output_ += htmlEscape(argument);
        output_ += QLatin1String("</b> &mdash;");
        break;
    }
    case Cmd::Return:
        setBlock(BlockNone);
        setBlock(BlockParagraph);
        output_ += QLatin1String("<b>") + (declaration_ ? declaration_->name : QString()) +
                   QLatin1String("</b> returns &mdash;");
        break;
    case Cmd::Xref:
    case Cmd::Titleref: {
        const QString argument = wordArgument();
        setBlock(BlockParagraph);
        hyperlink(argument, e.cmd == Cmd::Titleref);
        break;
    }
    case Cmd::Show:
        showDeclaration(wordArgument());
        break;
    case Cmd::Matrix:
        startMatrix(wordArgument());
        break;
    case Cmd::Table:
        startTable(wordArgument());
        break;
    case Cmd::Synopsis:
        setBlock(BlockNone);
        synopsis();
        break;
    case Cmd::Heading5:
        setBlock(BlockNone);
        output_ += QLatin1String(e.first);
        break;
    case Cmd::Begin:
    case Cmd::Nothing:
        break;
    case Cmd::Contents:
        contents(lineArgument().trimmed());
        break;
    case Cmd::Menu:
    {
        const QString argument = wordArgument();
        setBlock(BlockParagraph);
        menuPath(argument);
        break;
    }
    case Cmd::Key:
    case Cmd::Tip: {
        const QString argument = wordArgument();
        setBlock(BlockParagraph);
        output_ += e.cmd == Cmd::Key ? QStringLiteral("<b>") : QStringLiteral("<b>***ERROR NO TIP*** ");
        output_ += argument + QLatin1String("</b>");
        break;
    }
    case Cmd::Property:
        property(wordArgument());
        break;
    case Cmd::Envpage:
        environmentPage(wordArgument());
        break;
    case Cmd::Heading: {
        const QString argument = lineArgument();
        setBlock(BlockNone);
        output_ += QLatin1Char('<') + name + QLatin1Char('>');
        output_ += htmlEscape(argument);
        output_ += QLatin1String("</") + name + QLatin1Char('>');
        break;
    }
    case Cmd::Copy: {
        const QString argument = lineArgument();
        setBlock(BlockNone);
        output_ += argument;
        break;
    }
    case Cmd::Section:
        addSectionItem(lineArgument());
        break;
    case Cmd::Overview:
        addSectionItem(QStringLiteral("Overview"));
        break;
    case Cmd::Subsection:
        addSubsectionItem(lineArgument());
        break;
    case Cmd::Style: {
        const QString tag = wordArgument();
        // The tag is in force before the paragraph opens, so the opening uses it too.
        setParagraphTag(tag);
        setBlock(BlockParagraph);
        break;
    }
    case Cmd::Title: {
        const QString title = lineArgument();
        setBlock(BlockNone);
        addTitleItem(title);
        break;
    }
    case Cmd::Task:
    case Cmd::Side: {
        const QString argument = lineArgument();
        setBlock(BlockNone);
        const char *tag = e.cmd == Cmd::Task ? "h5" : "h6";
        output_ += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), argument);
        if (e.cmd == Cmd::Task)
            addTaskItem(argument);
        else
            addSideItem(argument);
        break;
    }
    case Cmd::Split:
        wordArgument();
        flushPage();
        break;
    }
    return true;
}

void DocGen::codeBlock()
{
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('{')) {
        const QString language = bracedArgument();
        skipSpacesAndOneNewline();
        const qsizetype end = text_.indexOf(QLatin1String("\\endcode"), pos_);
        const QString body =
            (end < 0 ? text_.mid(pos_) : text_.mid(pos_, end - pos_)).toString();
        pos_ = end < 0 ? text_.size() : end + 8;
        setBlock(BlockCode);
        output_ += highlightCode(body, language);
        setBlock(BlockNone);
        return;
    }
    skipSpacesAndOneNewline();
    setBlock(BlockCode);
}

QString DocGen::readFile(const QString &name, bool *ok) const
{
    *ok = false;
    if (name.isEmpty())
        return QString();
    const QString path = baseDirectory_.isEmpty() || QFileInfo(name).isAbsolute()
                             ? name
                             : QDir(baseDirectory_).filePath(name);
    if (!QFileInfo(path).isFile())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromLocal8Bit(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    *ok = true;
    return text;
}

void DocGen::present()
{
    QString language;
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('{'))
        language = bracedArgument();
    const QString name = lineArgument().trimmed();
    const bool wasCode = block_ == BlockCode;
    setBlock(BlockCode);
    bool ok = false;
    QString content = readFile(name, &ok);
    if (!ok) {
        output_ += QLatin1String("***");
        output_ += htmlEscape(name);
        output_ += QLatin1String(" not found ***");
    } else {
        content.replace(QLatin1String("$(LICENSE)"), docGenLicenseNotice());
        if (language.isEmpty())
            language = guessCodeLanguage(name);
        if (wasCode)
            output_ += htmlEscape(content);
        else
            output_ += highlightCode(content, language);
    }
    if (!wasCode)
        setBlock(BlockNone);
}

void DocGen::startTable(const QString &argument)
{
    double running = 5.0;
    QStringList widths;
    for (const QString &raw : argument.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString piece = raw.trimmed();
        double width = 0;
        bool ok = false;
        if (piece == QLatin1String("*")) {
            width = running;
            ok = true;
        } else if (piece.endsWith(QLatin1String("in"))) {
            width = piece.chopped(2).toDouble(&ok);
        } else if (piece.endsWith(QLatin1String("cm"))) {
            width = piece.chopped(2).toDouble(&ok) / 2.54;
        } else {
            width = piece.toDouble(&ok);
        }
        if (!ok)
            width = 0;
        running -= width;
        widths << QString::number(width) + QStringLiteral("in");
    }
    setBlock(BlockTable, widths.join(QLatin1Char(',')), QString());
    rows_ = 0;
    cells_ = 0;
}

void DocGen::startMatrix(const QString &argument)
{
    int columns = 0;
    for (const QString &piece : argument.split(QLatin1Char(',')))
        if (!piece.isEmpty())
            ++columns;
    matrixColumns_ = std::max(columns, 1);
    matrixWidth_ = 100 / matrixColumns_ - 3;
    setBlock(BlockMatrix, QString::number(matrixColumns_), QStringLiteral("2in,2in,2in"));
    rows_ = 0;
    cells_ = 0;
}

void DocGen::matrixCell()
{
    if (rows_ || cells_)
        output_ += QLatin1String("</td>\n");
    else
        output_ += QLatin1String("<tr>\n");
    if (++cells_ > matrixColumns_) {
        ++rows_;
        output_ += QLatin1String("</tr>\n<tr>");
        cells_ = 1;
    }
    output_ += QLatin1String("<td valign=\"top\">\n");
}

void DocGen::endMatrix()
{
    if (block_ == BlockMatrix && cells_ > 0)
        for (int i = cells_; i < matrixColumns_; ++i)
            output_ += QLatin1String("</td>\n<td valign=\"top\">\n");
    setBlock(BlockNone);
}

void DocGen::tableCell()
{
    const QStringView rest = text_.mid(pos_);
    if (rest.startsWith(QLatin1String("||-"))) {
        pos_ += 3;
        const QString group = htmlEscape(lineArgument()).simplified();
        if (rows_)
            output_ += QLatin1String("</td></tr>\n");
        rows_ += 2;
        output_ += QLatin1String("<tr><td colspan=\"100%\"><b>") + group + QLatin1String("</b>\n");
        return;
    }
    if (rest.startsWith(QLatin1String("||"))) {
        pos_ += 2;
        if (rows_ == 0)
            output_ += QLatin1String("<tr bgcolor=\"#cccccc\"><th>\n");
        else if (rows_ == 1)
            output_ += QLatin1String("</th></tr>\n<tr><td>");
        else
            output_ += QLatin1String("</td></tr>\n<tr><td valign=\"top\">");
        ++rows_;
        return;
    }
    ++pos_;
    output_ += rows_ == 1 ? QLatin1String("</th><th>") : QLatin1String("</td><td valign=\"top\">");
}

void DocGen::hyperlink(const QString &argument, bool titleLink)
{
    const QString simple = argument.simplified();
    const qsizetype space = simple.indexOf(QLatin1Char(' '));
    QString target = space < 0 ? simple : simple.left(space);
    QString text = space < 0 ? QString() : simple.mid(space + 1);
    const bool local = !target.contains(QLatin1Char(':')) && !target.endsWith(QLatin1String(".htm"));
    if (local && text.isEmpty()) {
        text = target;
        target += QLatin1String(".htm");
    } else if (local) {
        target += QLatin1String(".htm");
    }
    if (text.isEmpty())
        text = target;
    if (titleLink)
        output_ += QLatin1String("<big>");
    output_ += QLatin1String("<a href=\"");
    output_ += htmlEscape(target);
    output_ += target.startsWith(QLatin1String("http:")) ? QLatin1String("\" target=\"_blank\">")
                                                         : QLatin1String("\">");
    output_ += htmlEscape(text);
    output_ += QLatin1String("</a>");
    if (titleLink)
        output_ += QLatin1String("</big><br/>");
}

void DocGen::actionReference(const QString &verb, const QString &action)
{
    if (action.isEmpty()) {
        docGenDiagnostic(QStringLiteral("error: docgen: choose has empty action name"));
        output_ += QLatin1String("***ERROR***");
        return;
    }
    const QString path = docGenMenuPath(action);
    if (path.isEmpty()) {
        docGenDiagnostic(
            QStringLiteral("error: docgen: missing both menu path and accelerator for %1").arg(action));
        output_ += QLatin1String("***ERROR***");
        return;
    }
    output_ += verb + QLatin1String(" <b>");
    output_ += htmlEscape(path);
    output_ += QLatin1String("</b>");
}

void DocGen::menuPath(const QString &name)
{
    QString path = name;
    if (!name.contains(QLatin1Char('>'))) {
        path = docGenMenuPath(name);
        if (path.isEmpty()) {
            docGenDiagnostic(QStringLiteral("\\menu Can't find ") + name);
            path = name;
        }
    }
    output_ += QLatin1String("<b>");
    output_ += htmlEscape(path);
    output_ += QLatin1String("</b>");
}

void DocGen::showDeclaration(const QString &name)
{
    SourceBrowserContainer *d = declarations_.get();
    if (!d)
        return;
    const SourceBrowserObject *found = d->findClass(name);
    if (!found)
        found = d->structs.find(name);
    if (!found)
        found = d->findMacro(name);
    if (!found)
        found = d->findTypedef(name);
    if (!found)
        found = d->findVariable(name);
    if (!found) {
        const QList<SourceBrowserMethod *> methods = d->methodsNamed(name);
        if (methods.size() == 1)
            found = methods.first();
    }
    if (!found)
        return;
    output_ += QLatin1String("<pre>");
    output_ += htmlEscape(found->text(23));
    output_ += QLatin1String(";</pre>");
}

void DocGen::synopsis()
{
    if (!declaration_)
        return;
    QString text = declaration_->text(23);
    if (declaration_->kind != SourceBrowserObject::Macro)
        text += QLatin1Char(';');
    output_ += QLatin1String("<pre>") + highlightCode(text, QStringLiteral("c")) +
               QLatin1String("</pre>");
}

void DocGen::property(const QString &key)
{
    EnvironmentSettings *settings = environmentSettings();
    PropertyValue *value = settings ? settings->findSetting(key) : nullptr;
    if (value) {
        output_ += QLatin1String("<b>");
        output_ += htmlEscape(value->propertyClass()->shortText());
        output_ += QLatin1String("</b>");
    } else {
        output_ += QLatin1String("<font color=\"red\">Unknown property ");
        output_ += htmlEscape(key);
        output_ += QLatin1String("</font>");
    }
}

void DocGen::environmentPage(const QString &group)
{
    output_ += QLatin1String(
        "<table bgcolor=\"#f0f0f0\" width=\"100%\" cellpadding=\"2\" cellspacing=\"0\" border=\"0\" "
        "cols=\"200pt 200pt\">\n"
        "<tr><td valign=\"center\" bgcolor=\"#cccccc\"><b>Property</b></td> <td valign=\"center\" "
        "bgcolor=\"#cccccc\"><b>Description</b></td></tr>\n");
    EnvironmentSettings *settings = environmentSettings();
    if (const PropertyValueList *list = settings ? settings->page(group) : nullptr) {
        for (const PropertyValue *value : *list) {
            const PropertyClass *c = value->propertyClass();
            output_ += QStringLiteral(
                           "<tr><td>%1<small><tt>%2</tt>&nbsp;&ndash;&nbsp;%3</small></td><td>%4</td></tr>\n")
                           .arg(c->shortText(), c->name(), QString::number(c->type()), c->description());
        }
    }
    output_ += QLatin1String("</table>");
}
