// The outline tree of a documentation preview: items own their children, the view owns the
// top level, so clearing the view releases everything at once.
#include "ide/help/docgen/DocGenOutline.h"

DocGenOutlineListViewItem::DocGenOutlineListViewItem(DocGenOutlineView *view, int kind, int line)
    : kind_(kind), line_(line)
{
    if (view)
        view->items_.emplace_back(this);
}

DocGenOutlineListViewItem::DocGenOutlineListViewItem(DocGenOutlineListViewItem *parent, int kind,
                                                     int line)
    : kind_(kind), line_(line), parent_(parent)
{
    if (parent)
        parent->children_.emplace_back(this);
}

DocGenOutlineListViewItem::~DocGenOutlineListViewItem() = default;

void DocGenOutlineListViewItem::setText(int column, const QString &text)
{
    if (column == 0)
        text_ = text;
}

DocGenOutlineListViewItem::Icon DocGenOutlineListViewItem::icon() const
{
    switch (kind_) {
    case Task:
        return TaskIcon;
    case SideNote:
    case 2:
    case Section:
    case Title:
        return SectionIcon;
    case Placeholder:
        return PlaceholderIcon;
    default:
        return NoIcon;
    }
}

DocGenOutlineView::DocGenOutlineView() = default;
DocGenOutlineView::~DocGenOutlineView() = default;

namespace {

void dumpItem(const DocGenOutlineListViewItem &item, int depth, QString &out)
{
    out += QString(depth * 2, QLatin1Char(' '));
    out += item.isOpen() ? QLatin1Char('+') : QLatin1Char('-');
    out += QString::number(item.kind()) + QLatin1Char(' ') + QString::number(item.line()) +
           QLatin1Char(' ') + item.text(0) + QLatin1Char('\n');
    for (const auto &child : item.children())
        dumpItem(*child, depth + 1, out);
}

}  // namespace

QString DocGenOutlineView::dump() const
{
    QString out;
    for (const auto &item : items_)
        dumpItem(*item, 0, out);
    return out;
}
