// The XML outline: one row per element, attribute, comment and non-blank text of an XML
// document, as the outline window's structure list shows it. A closed element row reads its tag
// and a one-line summary of its attributes and text; an open one its tag alone. In memory-map
// mode element rows also carry the values the register datasheet lays out from.
#pragma once

#include "ide/language/gui/OutlineWindow.h"

#include <utility>

class XMLComment;
class XMLData;
class XMLElement;
class XMLNode;

class XMLOutlineListViewItem : public OutlineListViewItem {
public:
    enum Kind { Comment = 0, Text = 1, Element = 2, Attribute = 3 };

    XMLOutlineListViewItem(QTreeWidget *parent, const XMLComment *comment);
    XMLOutlineListViewItem(QTreeWidgetItem *parent, const XMLComment *comment);
    XMLOutlineListViewItem(QTreeWidget *parent, const XMLData *data);
    XMLOutlineListViewItem(QTreeWidgetItem *parent, const XMLData *data);
    // A text row whose shown text (`dataText`) is known already.
    XMLOutlineListViewItem(QTreeWidget *parent, const XMLData *data, const QString &text);
    XMLOutlineListViewItem(QTreeWidgetItem *parent, const XMLData *data, const QString &text);
    // The one-line form a text node's row shows; empty for blank text.
    static QString dataText(const XMLData *data);
    XMLOutlineListViewItem(QTreeWidget *parent, const XMLElement *element);
    XMLOutlineListViewItem(QTreeWidgetItem *parent, const XMLElement *element);
    // The element's attributes decoded, in the element's own order.
    using Attributes = QList<std::pair<QString, QString>>;
    XMLOutlineListViewItem(QTreeWidget *parent, const XMLElement *element, const Attributes &attributes);
    XMLOutlineListViewItem(QTreeWidgetItem *parent, const XMLElement *element, const Attributes &attributes);
    static Attributes attributesOf(const XMLElement *element);
    XMLOutlineListViewItem(XMLOutlineListViewItem *parent, const QString &text, const XMLElement *element);

    int kind() const { return m_kind; }
    QString name() const override { return m_name; }
    QString summary() const { return m_summary; }
    // The column's text: the name when open, else the name and the summary.
    QVariant data(int column, int role) const override;
    QColor textColor(int column) const override;
    // The row's picture, kept by the row itself: a memory map has rows by the hundred thousand and
    // the toolkit's own item data costs each of them several allocations.
    void setOutlineIcon(const QPixmap &icon) { m_icon = icon; }
    void setOpen(bool open) override;
    // Text content appended to the summary until it reaches the limit.
    static void appendContent(QString &text, int limit, const XMLNode *node);

    QString mapName;
    QString access;
    unsigned size = 0;
    unsigned start = 0;
    unsigned address = 0;
    int diagramTop = -1;

private:
    void initComment(const XMLComment *comment);
    void initElement(const XMLElement *element, const Attributes &attributes);

    int m_kind = Element;
    QString m_name;
    QString m_summary;
    QPixmap m_icon;
};

// The icon of a row: by kind, then by the element's exact tag.
LanguageIcons::Icon xmlOutlineIcon(int kind, const QString &name);
