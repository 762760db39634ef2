// The generator object: its block state machine, the outline bookkeeping and the preparation
// of declaration comments. Reading the markup itself is in DocGenMarkup.cpp.
#include "ide/help/docgen/DocGen.h"

#include "ide/help/docgen/DocGenColour.h"
#include "core/Formatting.h"
#include "ide/help/docgen/DocGenOutline.h"
#include "ide/help/docgen/DocGenShared.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"

#include <QStringList>

namespace {

bool takesParagraphText(int block)
{
    return block == DocGen::BlockBulletList || block == DocGen::BlockDefinitionList ||
           block == DocGen::BlockNumberedList || block == DocGen::BlockCode ||
           block == DocGen::BlockTable || block == DocGen::BlockMatrix;
}

QString tableTag(const char *padding, const char *spacing, const QString &first,
                 const QString &second)
{
    return QStringLiteral("<table bgcolor=\"#f0f0f0\" width=\"100%\" cellpadding=\"") +
           QLatin1String(padding) + QStringLiteral("\" cellspacing=\"") + QLatin1String(spacing) +
           QStringLiteral("\" border=\"0\" cols=\"") + first + QStringLiteral("\" fm_widths=\"") +
           second + QStringLiteral("\">\n");
}

}  // namespace

DocGen::DocGen() = default;

DocGen::~DocGen() = default;

QString DocGen::paragraphTag() { return docGenShared().paragraphTag; }

void DocGen::setParagraphTag(const QString &tag) { docGenShared().paragraphTag = tag; }

void DocGen::setDeclarations(std::unique_ptr<SourceBrowserContainer> declarations)
{
    declarations_ = std::move(declarations);
}

DocGenOutlineListViewItem *DocGen::outlineSlot(int level) const
{
    return level >= 0 && level < kOutlineLevels ? slots_[std::size_t(level)] : nullptr;
}

void DocGen::setBlock(int state, const QString &first, const QString &second)
{
    if (state == BlockParagraph && takesParagraphText(block_))
        return;
    if (state == block_)
        return;
    QString &tag = docGenShared().paragraphTag;
    switch (block_) {
    case BlockParagraph:
        output_ += QLatin1String("</") + (tag.isEmpty() ? QStringLiteral("p") : tag) +
                   QLatin1Char('>');
        tag = QStringLiteral("p");
        break;
    case BlockBulletList:
        output_ += QLatin1String("</li></ul>");
        break;
    case BlockDefinitionList:
        output_ += QLatin1String("</dd></dl>");
        break;
    case BlockNumberedList:
        output_ += QLatin1String("</li></ol>");
        break;
    case BlockTable:
    case BlockMatrix:
        // A table that never got a row has no cell to close.
        if (rows_ == 0 && cells_ == 0)
            output_ += QLatin1String("</table>");
        else
            output_ += QLatin1String("</td></tr></table>");
        break;
    case BlockCode:
        for (;;) {
            if (output_.endsWith(QLatin1String("&nbsp;")))
                output_.chop(6);
            else if (output_.endsWith(QLatin1String("<br/>")))
                output_.chop(5);
            else if (output_.endsWith(QLatin1Char('\n')))
                output_.chop(1);
            else
                break;
        }
        output_ += QLatin1String("</pre>");
        break;
    default:
        break;
    }
    switch (state) {
    case BlockParagraph:
        output_ += QLatin1Char('<') + (tag.isEmpty() ? QStringLiteral("p") : tag) +
                   QLatin1Char('>');
        break;
    case BlockBulletList:
        output_ += QLatin1String("<ul><li>");
        break;
    case BlockDefinitionList:
        output_ += QLatin1String("<dl><dt>");
        break;
    case BlockNumberedList:
        output_ += QLatin1String("<ol><li>");
        break;
    case BlockCode:
        output_ += QLatin1String("\n<pre class=\"zqk-code\">");
        break;
    case BlockTable:
        output_ += tableTag("2", "2", first, second);
        break;
    case BlockMatrix:
        output_ += tableTag("0", "4", first, second);
        for (int i = 0; i < matrixColumns_; ++i)
            output_ += QStringLiteral("<col width=\"%1%\"/>").arg(matrixWidth_);
        break;
    default:
        break;
    }
    block_ = state;
}

QString DocGen::generateHtml(const QString &text, const SourceBrowserObject *declaration)
{
    block_ = BlockNone;
    if (text.isEmpty())
        return QString();
    qsizetype start = 0;
    if (declaration) {
        if (!text.startsWith(QLatin1Char('!')))
            return QString();
        start = 1;
    }
    declaration_ = declaration;
    text_ = QStringView(text);
    pos_ = start;
    processText();
    setBlock(BlockNone);
    declaration_ = nullptr;
    text_ = QStringView();
    return output_;
}

QString DocGen::documentItem(const SourceBrowserObject *declaration)
{
    if (!declaration)
        return QString();
    QStringList lines = declaration->comment.split(QLatin1Char('\n'));
    bool starred = true;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        starred = starred && lines[i].trimmed().startsWith(QLatin1Char('*'));
    if (starred) {
        for (QString &line : lines) {
            const QString trimmed = line.trimmed();
            if (!trimmed.startsWith(QLatin1Char('*')))
                continue;
            line = QLatin1Char(' ') + line.mid(line.indexOf(QLatin1Char('*')) + 1);
            if (line.trimmed().isEmpty())
                line.clear();
        }
    }

    // Code in comments is C unless it says otherwise, and loses the comment's indentation.
    QString text;
    text.reserve(declaration->comment.size() + 16);
    bool inCode = false;
    bool indentKnown = false;
    qsizetype indent = 0;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line(lines[n]);
        if (inCode) {
            qsizetype spaces = 0;
            while (spaces < line.size() && line[spaces] == QLatin1Char(' '))
                ++spaces;
            if (!indentKnown) {
                indent = spaces;
                indentKnown = true;
            }
            line = line.mid(std::min(spaces, indent));
        }
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.mid(i).startsWith(QLatin1String("\\code"))) {
                text += QLatin1String("\\code");
                i += 4;
                if (i + 1 >= line.size() || line[i + 1] != QLatin1Char('{'))
                    text += QLatin1String("{c}");
                inCode = true;
                indentKnown = false;
                continue;
            }
            if (line.mid(i).startsWith(QLatin1String("\\endcode")))
                inCode = false;
            text += line[i];
        }
        if (n + 1 < lines.size())
            text += QLatin1Char('\n');
    }
    text.replace(QLatin1String("\\this"), declaration->name);
    return generateHtml(text, declaration);
}

void DocGen::flushPage()
{
    setBlock(BlockNone);
    output_.clear();
}

// ---- outline

void DocGen::emptySlots(int from, int to)
{
    for (int k = std::max(from, 0); k <= std::min(to, kOutlineLevels - 1); ++k)
        slots_[std::size_t(k)] = nullptr;
}

DocGenOutlineListViewItem *DocGen::newItem(int level, int kind)
{
    DocGenOutlineListViewItem *item;
    if (level == 0) {
        item = new DocGenOutlineListViewItem(view_, kind, currentLine_);
    } else {
        DocGenOutlineListViewItem *parent = slots_[std::size_t(level - 1)];
        if (!parent)
            return nullptr;
        item = new DocGenOutlineListViewItem(parent, kind, currentLine_);
    }
    slots_[std::size_t(level)] = item;
    return item;
}

void DocGen::ensureOutlineLevel(int level)
{
    if (!view_ || level < 0 || level >= kOutlineLevels)
        return;
    ensureOutlineLevel(level - 1);
    if (slots_[std::size_t(level)])
        return;
    const int line = currentLine_;
    currentLine_ = -1;
    if (DocGenOutlineListViewItem *item = newItem(level, DocGenOutlineListViewItem::Placeholder))
        item->setText(0, QStringLiteral("*** PHANTOM ***"));
    currentLine_ = line;
}

void DocGen::heading(int level, const QString &text)
{
    const QString n = QString::number(level);
    output_ += QLatin1String("<h") + n + QLatin1Char('>');
    output_ += htmlEscape(text);
    output_ += QLatin1String("</h") + n + QLatin1Char('>');
}

void DocGen::addTitleItem(const QString &title)
{
    const int d = depth_;
    if (view_ && d < kOutlineLevels) {
        emptySlots(d + 1, d + 4);
        ensureOutlineLevel(d - 1);
        if (DocGenOutlineListViewItem *item = newItem(d, DocGenOutlineListViewItem::Title))
            item->setText(0, title);
    }
    if (!title.isEmpty()) {
        setBlock(BlockNone);
        heading(d + 1, title);
    }
    setBlock(BlockNone);
    heading(1, title);
}

void DocGen::addSectionItem(const QString &title)
{
    const int d = depth_;
    setBlock(BlockNone);
    heading(d + 2, title);
    if (view_ && d + 1 < kOutlineLevels) {
        emptySlots(d + 2, kOutlineLevels - 1);
        ensureOutlineLevel(d);
        if (DocGenOutlineListViewItem *item = newItem(d + 1, DocGenOutlineListViewItem::Section))
            item->setText(0, title);
    }
}

void DocGen::addSubsectionItem(const QString &title)
{
    const int d = depth_;
    if (view_ && d + 2 < kOutlineLevels) {
        emptySlots(d + 3, kOutlineLevels - 1);
        ensureOutlineLevel(d + 1);
        if (DocGenOutlineListViewItem *item = newItem(d + 2, DocGenOutlineListViewItem::Section))
            item->setText(0, title);
    }
    setBlock(BlockNone);
    heading(d + 3, title);
}

int DocGen::deepestFilledLevel() const
{
    for (int k = depth_ + 3; k >= depth_; --k)
        if (outlineSlot(k))
            return k;
    return -1;
}

void DocGen::addTaskItem(const QString &text)
{
    if (!view_)
        return;
    int level = deepestFilledLevel();
    if (level < 0)
        return;
    if (slots_[std::size_t(level)]->kind() == DocGenOutlineListViewItem::Task)
        --level;
    if (level < 0 || level + 1 >= kOutlineLevels || !slots_[std::size_t(level)])
        return;
    if (DocGenOutlineListViewItem *item = newItem(level + 1, DocGenOutlineListViewItem::Task))
        item->setText(0, text);
}

void DocGen::addSideItem(const QString &text)
{
    if (!view_)
        return;
    int level = deepestFilledLevel();
    while (level >= 0 && slots_[std::size_t(level)] &&
           (slots_[std::size_t(level)]->kind() == DocGenOutlineListViewItem::Task ||
            slots_[std::size_t(level)]->kind() == DocGenOutlineListViewItem::SideNote))
        --level;
    if (level < 0 || level + 1 >= kOutlineLevels || !slots_[std::size_t(level)])
        return;
    if (DocGenOutlineListViewItem *item = newItem(level + 1, DocGenOutlineListViewItem::SideNote))
        item->setText(0, text);
}

void DocGen::openCurrentPath()
{
    for (int k = std::min(depth_, kOutlineLevels - 1); k >= 0; --k)
        if (DocGenOutlineListViewItem *item = slots_[std::size_t(k)])
            item->setOpen(true);
}

void DocGen::contents(const QString &word)
{
    if (word == QLatin1String("down")) {
        ++depth_;
    } else if (word == QLatin1String("up")) {
        if (depth_ > 0)
            --depth_;
        flushPage();
    } else if (word == QLatin1String("top")) {
        depth_ = 0;
        flushPage();
    } else if (word == QLatin1String("sync")) {
        flushPage();
    }
}
