// Ready-made rows that windows need again and again: a usage meter, a maker's name shown large,
// a title row carrying small tool buttons, a news entry as rich text, and a folder row.
#pragma once

#include "kit/KestListViewItem.h"

#include <QPointer>

#include <memory>
#include <vector>

struct Bookmark;
class KestToolButton;
class QTextDocument;

// A title, a right-aligned text, a segmented bar and a lower text; indented rows show a chip.
class MeterListViewItem : public KestListViewItem {
public:
    struct Segment {
        unsigned start = 0;
        unsigned length = 0;
        QColor colour;
    };

    MeterListViewItem(QTreeWidget *parent, QTreeWidgetItem *after, const QString &title, const QString &rightText,
                      const QString &lowerText, int total);
    MeterListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &title,
                      const QString &rightText, const QString &lowerText, int total);

    void addSegment(unsigned start, unsigned length, const QColor &colour);
    const std::vector<Segment> &segments() const { return m_segments; }
    void setIndented(bool indented);
    bool isIndented() const { return m_indented; }
    int total() const { return m_total; }
    QString title() const { return m_title; }
    QString rightText() const { return m_rightText; }
    QString lowerText() const { return m_lowerText; }

    void applyItemStyle() override;
    int width(const QFontMetrics &metrics, const QTreeWidget *view, int column) const override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

    // The bar: a grey outline without corners, a grey inside and the segments over it.
    static void paintMeter(QPainter &painter, int x, int y, int width, int height, int total,
                           const std::vector<Segment> &segments);
    // The columns a segment covers inside a bar of `inner` pixels: its first column and how many.
    static void segmentSpan(const Segment &segment, int total, int inner, int &first, int &count);

private:
    QString m_title, m_rightText, m_lowerText;
    int m_total;
    std::vector<Segment> m_segments;
    bool m_indented = false;
};

// A maker's name as a large picture spanning the columns, under a rule. No makers' pictures
// are shipped: every name is drawn as text on a gradient, once per name.
class CompanyLogoListViewItem : public KestListViewItem {
public:
    CompanyLogoListViewItem(QTreeWidget *parent, QTreeWidgetItem *after, const QString &name);

    void setNoRule(bool noRule);
    bool noRule() const { return m_noRule; }
    const QPixmap &logo() const { return m_logo; }

    void applyItemStyle() override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

    // The shared picture of a name, drawn in `font` on first use.
    static QPixmap logoFor(const QString &name, const QFont &font);

private:
    QPixmap m_logo;
    bool m_noRule = false;
};

// A title row with up to five small buttons at its right end (plus, minus, close, pinned,
// unpinned), made on first use.
class TitleItemWithButtons : public KestListViewItem {
public:
    enum Button { PlusButton, MinusButton, CloseButton, PinnedButton, UnpinnedButton };

    explicit TitleItemWithButtons(QTreeWidget *parent);
    ~TitleItemWithButtons() override;

    KestToolButton *columnButton(int index);
    // Hides every button of the row; the next paint of the view places and shows them again,
    // so buttons left where rows used to be go until their row is painted where it now is.
    void hideButtons();
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

private:
    // Puts the buttons at the row's right end, `right` in viewport coordinates, or hides them
    // while the row is out of view.
    void placeButtons(int right);

    QPointer<KestToolButton> m_slots[5];
    std::vector<QPointer<KestToolButton>> m_buttons;
    // Places the buttons at every paint of the viewport: the row paints them only while it is
    // in view, and the view does not always move its viewport's children as it scrolls.
    QPointer<QObject> m_placer;
};

// A news entry's description with its date and feed, laid out to the view's width. Feed text
// comes from the network: it loads nothing from outside.
class RichTextItem : public KestListViewItem {
public:
    RichTextItem(QTreeWidget *parent, QTreeWidgetItem *after, const Bookmark &entry);
    ~RichTextItem() override;

    // Whether an entry gets a description row at all.
    static bool hasDescription(const Bookmark &entry);
    // The rich text shown for an entry.
    static QString entryHtml(const Bookmark &entry);

    // The owning view lays the row out when its visible width changes.
    void layOut(int visibleWidth);
    QTextDocument *document() const { return m_document.get(); }

    void applyItemStyle() override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

private:
    std::unique_ptr<QTextDocument> m_document;
    int m_width = -1;
    int m_height = -1;
};

// A folder row showing the open or closed folder, or a heading row that stays open.
class SimpleFolderItem : public KestListViewItem {
public:
    SimpleFolderItem(QTreeWidget *parent, QTreeWidgetItem *after, const QString &text, bool heading);
    SimpleFolderItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &text, bool heading);

    bool isHeading() const { return m_heading; }
    void setOpen(bool open) override;

private:
    void init();
    bool m_heading;
};
