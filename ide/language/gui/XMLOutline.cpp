#include "ide/language/gui/XMLOutline.h"
#include "ide/language/gui/RegisterDatasheet.h"

#include "core/XMLNode.h"

#include <algorithm>

#include <cstdlib>

namespace {

QString utf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// The text's lines joined by blanks, empty ones dropped, white space simplified: line breaks are
// white space to simplified(), and a blank line is nothing else.
QString oneLine(const QString &text)
{
    return text.simplified();
}

} // namespace

LanguageIcons::Icon xmlOutlineIcon(int kind, const QString &name)
{
    if (kind == XMLOutlineListViewItem::Comment)
        return LanguageIcons::Comment;
    if (kind == XMLOutlineListViewItem::Text)
        return LanguageIcons::Text;
    if (kind != XMLOutlineListViewItem::Element)
        return LanguageIcons::Element;
    if (name.size() == 2 && name[0] == QLatin1Char('h') && name[1] >= QLatin1Char('1') && name[1] <= QLatin1Char('7'))
        return LanguageIcons::Heading;
    const struct {
        const char *tag;
        LanguageIcons::Icon icon;
    } tags[] = {{"table", LanguageIcons::Table},    {"tr", LanguageIcons::TableRow},
                {"th", LanguageIcons::TableRow},    {"td", LanguageIcons::TableCell},
                {"img", LanguageIcons::Picture},    {"p", LanguageIcons::Paragraph},
                {"a", LanguageIcons::Link},         {"li", LanguageIcons::Bullet},
                {"ul", LanguageIcons::BulletList},  {"ol", LanguageIcons::NumberedList},
                {"b", LanguageIcons::Bold},         {"strong", LanguageIcons::Bold},
                {"u", LanguageIcons::Underline},    {"i", LanguageIcons::Italic},
                {"pre", LanguageIcons::Preformatted}};
    for (const auto &entry : tags)
        if (name == QLatin1String(entry.tag))
            return entry.icon;
    return LanguageIcons::Element;
}

XMLOutlineListViewItem::Attributes XMLOutlineListViewItem::attributesOf(const XMLElement *element)
{
    Attributes attributes;
    for (const XMLAttribute &attribute : element->attributes())
        attributes.append({utf8(attribute.name), utf8(attribute.value)});
    return attributes;
}

XMLOutlineListViewItem::XMLOutlineListViewItem(QTreeWidget *parent, const XMLComment *comment)
    : OutlineListViewItem(parent, comment->line())
{
    initComment(comment);
}

XMLOutlineListViewItem::XMLOutlineListViewItem(QTreeWidgetItem *parent, const XMLComment *comment)
    : OutlineListViewItem(parent, comment->line())
{
    initComment(comment);
}

XMLOutlineListViewItem::XMLOutlineListViewItem(QTreeWidget *parent, const XMLData *data)
    : XMLOutlineListViewItem(parent, data, dataText(data))
{
}

XMLOutlineListViewItem::XMLOutlineListViewItem(QTreeWidgetItem *parent, const XMLData *data)
    : XMLOutlineListViewItem(parent, data, dataText(data))
{
}

XMLOutlineListViewItem::XMLOutlineListViewItem(QTreeWidget *parent, const XMLData *data, const QString &text)
    : OutlineListViewItem(parent, data->line()), m_kind(Text), m_name(text)
{
}

XMLOutlineListViewItem::XMLOutlineListViewItem(QTreeWidgetItem *parent, const XMLData *data, const QString &text)
    : OutlineListViewItem(parent, data->line()), m_kind(Text), m_name(text)
{
}

QString XMLOutlineListViewItem::dataText(const XMLData *data)
{
    return utf8(data->value()).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
}

XMLOutlineListViewItem::XMLOutlineListViewItem(QTreeWidget *parent, const XMLElement *element)
    : XMLOutlineListViewItem(parent, element, attributesOf(element))
{
}

XMLOutlineListViewItem::XMLOutlineListViewItem(QTreeWidgetItem *parent, const XMLElement *element)
    : XMLOutlineListViewItem(parent, element, attributesOf(element))
{
}

XMLOutlineListViewItem::XMLOutlineListViewItem(QTreeWidget *parent, const XMLElement *element,
                                               const Attributes &attributes)
    : OutlineListViewItem(parent, element->line())
{
    initElement(element, attributes);
}

XMLOutlineListViewItem::XMLOutlineListViewItem(QTreeWidgetItem *parent, const XMLElement *element,
                                               const Attributes &attributes)
    : OutlineListViewItem(parent, element->line())
{
    initElement(element, attributes);
}

XMLOutlineListViewItem::XMLOutlineListViewItem(XMLOutlineListViewItem *parent, const QString &text,
                                               const XMLElement *element)
    : OutlineListViewItem(parent, element->line()), m_kind(Attribute), m_name(text)
{
    diagramTop = parent->diagramTop;
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    setHighlight(0, int(equals < 0 ? text.size() : equals), QColor(0, 128, 0));
}

void XMLOutlineListViewItem::initComment(const XMLComment *comment)
{
    m_kind = Comment;
    m_name = oneLine(utf8(comment->value())).left(100);
}

void XMLOutlineListViewItem::initElement(const XMLElement *element, const Attributes &attributes)
{
    m_kind = Element;
    m_name = utf8(element->value());
    setHighlight(0, int(m_name.size()), QColor(255, 0, 0));
    for (const auto &[name, value] : attributes) {
        m_summary += QLatin1Char(' ');
        m_summary += name;
        m_summary += QLatin1String("=\"");
        m_summary += value;
        m_summary += QLatin1Char('"');
    }
    appendContent(m_summary, 100, element->firstChild());
    m_summary = m_summary.simplified();
}

void XMLOutlineListViewItem::appendContent(QString &text, int limit, const XMLNode *node)
{
    for (; node; node = node->nextSibling()) {
        if (text.size() >= limit)
            return;
        if (node->kind() == XMLNodeKind::Data)
            text += QLatin1Char(' ') + oneLine(utf8(node->value()));
        else if (node->isElement())
            appendContent(text, limit, node->firstChild());
    }
}

QVariant XMLOutlineListViewItem::data(int column, int role) const
{
    if (role == Qt::DecorationRole && column == 0 && !m_icon.isNull())
        return m_icon;
    if (role == Qt::DisplayRole && column == 0)
        return m_kind == Element && !isExpanded() && !m_summary.isEmpty() ? m_name + QLatin1Char(' ') + m_summary
                                                                          : m_name;
    return OutlineListViewItem::data(column, role);
}

QColor XMLOutlineListViewItem::textColor(int column) const
{
    if (m_kind == Comment || m_kind == Attribute)
        return QColor(128, 128, 128);
    return OutlineListViewItem::textColor(column);
}

void XMLOutlineListViewItem::setOpen(bool open)
{
    OutlineListViewItem::setOpen(open);
    // The shown text changes with the state.
    emitDataChanged();
}

void OutlineWindow::addXMLNodes(QTreeWidgetItem *parent, const XMLNode *node, bool memoryMap)
{
    // A top-level row is built with its whole subtree before the list takes it: rows made in a
    // shown list would each tell the view of every change.
    QTreeWidget *const detached = nullptr;
    for (; node; node = node->nextSibling()) {
        switch (node->kind()) {
        case XMLNodeKind::Element: {
            const auto *element = static_cast<const XMLElement *>(node);
            XMLOutlineListViewItem::Attributes attributes = XMLOutlineListViewItem::attributesOf(element);
            auto *row = parent ? new XMLOutlineListViewItem(parent, element, attributes)
                               : new XMLOutlineListViewItem(detached, element, attributes);
            row->setOutlineIcon(m_icons.icon(xmlOutlineIcon(XMLOutlineListViewItem::Element, row->name())));
            // By name in character order; a name given twice keeps its last value.
            std::stable_sort(attributes.begin(), attributes.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; });
            const QPixmap &attributeIcon = m_icons.icon(LanguageIcons::Element);
            for (qsizetype i = 0; i < attributes.size(); ++i) {
                if (i + 1 < attributes.size() && attributes.at(i + 1).first == attributes.at(i).first)
                    continue;
                const auto &[name, value] = attributes.at(i);
                auto *attributeRow = new XMLOutlineListViewItem(row, name + QLatin1Char('=') + value, element);
                attributeRow->setOutlineIcon(attributeIcon);
                if (memoryMap) {
                    if (name == QLatin1String("name"))
                        row->mapName = value;
                    else if (name == QLatin1String("access"))
                        row->access = value;
                    else if (name == QLatin1String("size"))
                        row->size = memoryMapNumber(value);
                    else if (name == QLatin1String("start"))
                        row->start = memoryMapNumber(value);
                    else if (name == QLatin1String("address"))
                        row->address = memoryMapNumber(value);
                }
            }
            addXMLNodes(row, element->firstChild(), memoryMap);
            if (!parent)
                m_list->addTopLevelItem(row);
            break;
        }
        case XMLNodeKind::Comment: {
            const auto *comment = static_cast<const XMLComment *>(node);
            auto *row = parent ? new XMLOutlineListViewItem(parent, comment) : new XMLOutlineListViewItem(detached, comment);
            row->setOutlineIcon(m_icons.icon(LanguageIcons::Comment));
            if (!parent)
                m_list->addTopLevelItem(row);
            break;
        }
        case XMLNodeKind::Data: {
            const auto *data = static_cast<const XMLData *>(node);
            const QString text = XMLOutlineListViewItem::dataText(data);
            if (text.isEmpty())
                break;
            auto *row = parent ? new XMLOutlineListViewItem(parent, data, text)
                               : new XMLOutlineListViewItem(detached, data, text);
            row->setOutlineIcon(m_icons.icon(LanguageIcons::Text));
            if (!parent)
                m_list->addTopLevelItem(row);
            break;
        }
        default:
            break;
        }
    }
}
