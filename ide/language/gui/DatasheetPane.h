// The register datasheet of the outline window's preview page: for every register of a memory
// map a titled row of boxes, one per bit field, with the field names and bit numbers, painted
// only where the view shows it, and scrolled to the register the editor's cursor is in.
#pragma once

#include "ide/language/gui/RegisterDatasheet.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <vector>

class QPainter;

class DatasheetPane : public QAbstractScrollArea {
    Q_OBJECT
    // What scripted runs read: a line per register, its name and bit count, then its fields
    // from the most significant bit down with their bit numbers.
    Q_PROPERTY(QString registerText READ registerText)
    Q_PROPERTY(QString problem READ problem)

public:
    explicit DatasheetPane(QWidget *parent = nullptr);

    // Forgets every diagram; the contents become 1000 x 0.
    void clear();
    // Lays the registers of the elements out; the contents become 1000 x (final y + 40).
    void setMemoryMap(const std::vector<DatasheetNode> &nodes);
    // Reads the text as a memory map and lays it out; false (and an empty pane) when the text
    // does not declare the memory-map document type. A map that declares it but cannot be read
    // shows what is wrong instead of an empty page.
    bool setMemoryMapText(const QString &text);
    QString problem() const { return problem_; }
    // Scrolls to the register whose element's subtree holds the zero-based line, with its title
    // 10 pixels below the top; a line outside every register changes nothing.
    void showLine(int line);
    // Sets the vertical scroll position to the diagram's top less 10.
    void scrollToDiagram(int index);

    const std::vector<RegisterDiagram> &diagrams() const { return diagrams_; }
    QSize contentsSize() const { return contents_; }
    int contentsY() const;
    QString registerText() const;
    const QFont &smallFont() const { return smallFont_; }
    const QFont &fieldFont() const { return fieldFont_; }
    const QFont &titleFont() const { return titleFont_; }

    // Paints the part of the contents inside the clip rectangle (contents coordinates).
    void drawContents(QPainter *painter, int clipX, int clipY, int clipWidth, int clipHeight);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setContentsSize(const QSize &size);
    void updateScrollBars();

    std::vector<RegisterDiagram> diagrams_;
    QString problem_;
    QSize contents_{1000, 0};
    QFont smallFont_;
    QFont fieldFont_;
    QFont titleFont_;
};
