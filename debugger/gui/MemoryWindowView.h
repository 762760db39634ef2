// The widget that draws a block of target memory in the memory window: rows of cells with an
// address column and a text column, an edit cursor, a selection and in-place typing. It never
// talks to the debugger; the memory window fills its cells during a dump and is told through
// three signals when a value was typed, when the user moves past the loaded cells and when
// the view grew and needs more cells. Geometry is counted in character cells of the fixed font.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

class KestScrollBar;
class QTimer;

struct MemoryCell {
    enum Flag : std::uint32_t { Valid = 1, Loaded = 2, Changed = 4 };
    std::uint32_t value = 0;
    std::uint32_t flags = 0;
};

class MemoryWindowView : public QFrame {
    Q_OBJECT
    // The start address and the used cells in display order, as shown; a changed cell ends with
    // "*". For scripted runs, which read what the user sees.
    Q_PROPERTY(QString cellsText READ cellsText)
public:
    // The bits of the update bracket, applied in this order: layout, automatic columns, group
    // size, automatic count, scroll ranges, first index; then a repaint (at once with Repaint).
    enum UpdateFlag {
        UpdateLayout = 0x01, UpdateScrollRanges = 0x02, UpdateAutoCount = 0x04, UpdateAutoColumns = 0x08,
        UpdateFirstIndex = 0x10, UpdateGroupSize = 0x20, UpdateRepaint = 0x40,
    };
    enum Area { NoArea = 0, DataArea = 1, TextArea = 2 };
    static constexpr int maximumColumns = 256;

    explicit MemoryWindowView(QWidget *parent = nullptr);
    ~MemoryWindowView() override;

    // Characters per element: 8n (2), (8n-1)/3+1 (8), 3/5/10/20 plus one when signed (10), 2n (16).
    static int digitsForRadix(int radix, int elementSize, bool isSigned);

    void setFont(const QFont &font);

    // The dump: start, address digits, element size and count (0: as many as fit, replaced
    // here), columns (0: automatic). Cells of the same start and count keep their values so
    // that the next stores mark changes.
    void prepareCells(unsigned start, int addressDigits, unsigned elementSize, unsigned &count, int columns);
    // The store rule of one element; an address outside the cells is ignored.
    void storeCell(unsigned address, unsigned value);
    void clear();
    // The target ran: the next dump marks what changed since the last one, and the marks then
    // last until it runs again (a stop reads the memory more than once).
    void noteTargetRan() { m_ranSinceDump = true; }
    void beginUpdate();
    void endUpdate(int flags = 0);

    void setRadix(int code);
    int radix() const { return m_radix | (m_signed ? 1 : 0); }
    void setViewMode(int mode);
    int viewMode() const { return m_viewMode; }
    void setAddressOrder(int order);
    int addressOrder() const { return m_addressOrder; }
    void setColumns(int columns);
    int columns() const { return m_columns; }
    bool automaticColumns() const { return m_automaticColumns; }
    void setMessage(const QString &text, bool error = false);
    QString message() const { return m_message; }

    int visibleCapacity() const { return std::max(1, m_visibleLines) * m_columns; }
    // The lowest and highest cell index of the rows in sight; false when no cell is.
    bool visibleCellRange(int &first, int &last) const;
    bool hasSelection() const { return m_anchorSet && m_endSet; }
    unsigned firstAddress() const { return m_start + unsigned(m_firstIndex) * m_elementSize; }
    unsigned selectionFirst() const;
    unsigned selectionLast() const;

    // State the window and the tests read.
    unsigned startAddress() const { return m_start; }
    unsigned elementSize() const { return m_elementSize; }
    int addressDigits() const { return m_addressDigits; }
    int digits() const { return m_digits; }
    int groupSize() const { return m_groupSize; }
    int usedCount() const { return m_used; }
    int allocatedCount() const { return int(m_cells.size()); }
    const MemoryCell &cell(int index) const { return m_cells[std::size_t(index)]; }
    bool automaticCount() const { return m_automaticCount; }
    int visibleLines() const { return m_visibleLines; }
    int visibleWidth() const { return m_visibleWidth; }
    int topRow() const { return m_topRow; }
    int horizontalOffset() const { return m_horizontalOffset; }
    int rowCount() const { return m_used == 0 ? 0 : (m_used - 1) / m_columns + 1; }
    int cursorArea() const { return m_cursorArea; }
    int cursorCell() const { return m_cursorCell; }
    int cursorDigit() const { return m_cursorDigit; }
    QString decimalBuffer() const { return m_decimalBuffer; }
    int cellWidth() const { return m_cellWidth; }
    int lineSpacing() const { return m_lineSpacing; }
    int ascent() const { return m_ascent; }

    // Character positions of display position i (cells in display order) and the line width.
    int dataColumn(int position) const;
    int textColumn(int position) const;
    int lineWidth() const;
    // The array index shown at display position i.
    int cellAt(int position) const;
    // The pixel of a character position.
    QPoint pixelOf(int column, int row) const;

    struct Hit {
        bool hit = false;
        int position = 0; // display position
        int area = NoArea;
        int digit = 0;
        bool onCharacter = false;
        bool inRange = false;
    };
    Hit hitTest(int column, int row) const;
    Hit hitTestPixel(const QPoint &point) const;

    QString valueText(std::uint32_t value, bool justified) const;
    QString cellsText() const;
    QString addressText(unsigned address) const;
    QChar cellCharacter(std::uint32_t value) const;
    // The tip for a point of the widget, and the rectangle it belongs to; empty for none.
    QString toolTipText(const QPoint &point, QRect *rect = nullptr) const;

    // The picture last drawn (without the cursor), for tests and the repaint of the cursor.
    const QImage &offscreenImage() const { return m_image; }
    bool cursorDrawn() const { return m_blinkPhase; }
    // Draws the whole contents into an image of the widget's size.
    void drawContents(QPainter *painter);

signals:
    void entryChanged(unsigned address, unsigned &value);
    void adjustStartAddress(int delta);
    void delayedRefreshRequired();

public slots:
    void vScrollBarValueChanged(int value);
    void hScrollBarValueChanged(int value);
    void blinkCursor();
    void mouseTick();
    void pageUp();
    void pageDown();
    void moveStartAddressDownLine();
    void moveStartAddressUpLine();
    void moveStartAddressDownLines(int lines);
    void moveStartAddressUpLines(int lines);
    void moveStartAddressDownPage();
    void moveStartAddressUpPage();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void applyFontMetrics();
    void layout(int width, int height);
    int automaticColumnCount() const;
    void updateGroupSize();
    void updateAutomaticCount();
    void updateScrollRanges();
    void updateFirstIndex();
    void updateDigits();
    void setTopRow(int row);
    void setHorizontalOffset(int offset);
    bool backwards() const { return m_addressOrder == 1 || m_addressOrder == 2; }
    unsigned addressOfPosition(int position) const;
    int positionOfAddress(unsigned address) const;
    bool positionSelected(int position) const;
    QRect cursorRect() const;
    void drawCursor(QPainter *painter);
    void startBlinking();
    void stopBlinking();
    void moveCursor(int position, int digit);
    void scrollIntoView(int position);
    void moveRight();
    void moveLeft();
    bool editKey(QKeyEvent *event);
    bool valueFits(std::int64_t value) const;
    void acceptValue(int position, std::uint32_t value, bool advance);
    std::uint32_t mask() const;
    int lastDigit() const { return m_wholeElementEditing ? 0 : m_digits - 1; }

    std::vector<MemoryCell> m_cells;
    int m_used = 0;
    unsigned m_start = 0;
    unsigned m_elementSize = 1;
    int m_addressDigits = 8;
    int m_radix = 16;
    bool m_signed = false;
    bool m_wholeElementEditing = false;
    int m_digits = 2;
    QString m_placeholder = QStringLiteral("--");
    int m_columns = 16;
    bool m_automaticColumns = true;
    int m_groupSize = 0;
    int m_viewMode = 0;
    int m_addressOrder = 0;
    int m_firstIndex = 0;
    bool m_automaticCount = false;
    int m_visibleWidth = 80;
    int m_visibleLines = 16;
    int m_topRow = 0;
    int m_horizontalOffset = 0;
    int m_cursorArea = DataArea;
    int m_cursorCell = 0; // display position
    int m_cursorDigit = 0;
    bool m_blinkPhase = false;
    bool m_hasFocus = false;
    bool m_dragging = false;
    QString m_decimalBuffer;
    unsigned m_anchor = 0;
    unsigned m_end = 0;
    bool m_anchorSet = false;
    bool m_endSet = false;
    QString m_message;
    QPixmap m_messagePixmap;
    QPoint m_lastMouse;
    QTimer *m_blinkTimer;
    QTimer *m_mouseTimer;
    QImage m_image;
    bool m_imageStale = true;
    KestScrollBar *m_vertical;
    KestScrollBar *m_horizontal;
    QFrame *m_corner;
    int m_updateNesting = 0;
    int m_pendingFlags = 0;
    bool m_suppressAuto = false;
    bool m_ranSinceDump = true;
    bool m_dumpClearsMarks = true;
    int m_cellWidth = 8;
    int m_lineSpacing = 16;
    int m_fontHeight = 16;
    int m_ascent = 12;
};
