// The outline a documentation preview builds: titles, sections, tasks, side notes and
// placeholders, each with the source line it came from. It holds no widgets; the outline
// window shows it in its tree and moves the editor to an item's line when it is chosen.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class DocGenOutlineView;

class DocGenOutlineListViewItem {
public:
    enum Kind { Task = 0, SideNote = 1, Section = 3, Title = 4, Placeholder = 5 };
    enum Icon { NoIcon, TaskIcon, SectionIcon, PlaceholderIcon };

    // A top-level item of the view, and a child of another item; both owned by what holds them.
    DocGenOutlineListViewItem(DocGenOutlineView *view, int kind, int line);
    DocGenOutlineListViewItem(DocGenOutlineListViewItem *parent, int kind, int line);
    virtual ~DocGenOutlineListViewItem();
    DocGenOutlineListViewItem(const DocGenOutlineListViewItem &) = delete;
    DocGenOutlineListViewItem &operator=(const DocGenOutlineListViewItem &) = delete;

    int kind() const { return kind_; }
    int line() const { return line_; }
    // Only column 0 carries text.
    QString text(int column) const { return column == 0 ? text_ : QString(); }
    void setText(int column, const QString &text);
    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }
    DocGenOutlineListViewItem *parent() const { return parent_; }
    // Children in the order they were made.
    const std::vector<std::unique_ptr<DocGenOutlineListViewItem>> &children() const
    {
        return children_;
    }
    // The same icon for every column, chosen by kind.
    Icon icon() const;

private:
    int kind_;
    int line_;
    QString text_;
    bool open_ = false;
    DocGenOutlineListViewItem *parent_ = nullptr;
    std::vector<std::unique_ptr<DocGenOutlineListViewItem>> children_;
};

class DocGenOutlineView {
public:
    DocGenOutlineView();
    ~DocGenOutlineView();
    DocGenOutlineView(const DocGenOutlineView &) = delete;
    DocGenOutlineView &operator=(const DocGenOutlineView &) = delete;

    const std::vector<std::unique_ptr<DocGenOutlineListViewItem>> &topLevelItems() const
    {
        return items_;
    }
    void clear() { items_.clear(); }
    // The tree as indented lines ("kind line text", two spaces per level, "+" for open items),
    // the form tests and diagnostics compare.
    QString dump() const;

private:
    friend class DocGenOutlineListViewItem;
    std::vector<std::unique_ptr<DocGenOutlineListViewItem>> items_;
};
