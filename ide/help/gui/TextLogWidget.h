// The IDE's read-only text log: lines as received (control characters and sequences kept), a
// few terminal rules applied on arrival (CR, BS, erase line and screen), SGR colours carried
// from line to line, trimming to a line limit, painting of the visible rows only, mouse
// selection with auto-scroll, copy, find and a small context menu. Consoles, output pages,
// terminals and text views derive from it.
#pragma once

#include "core/FindInterface.h"

#include <QColor>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QStaticText>
#include <QString>

class KestPopupMenu;
class QScrollBar;
class QTimer;

// (line, index into the stored text); ordered by line, then index.
struct TextPosition {
    int line = 0;
    int index = 0;
    friend bool operator==(const TextPosition &a, const TextPosition &b)
    {
        return a.line == b.line && a.index == b.index;
    }
    friend bool operator<(const TextPosition &a, const TextPosition &b)
    {
        return a.line != b.line ? a.line < b.line : a.index < b.index;
    }
};

class TextLogWidget : public QFrame, public FindInterface {
    Q_OBJECT
    Q_PROPERTY(int maximumLines READ maximumLines WRITE setMaximumLines)
    Q_PROPERTY(bool canPaste READ canPaste WRITE setCanPaste)

public:
    // What the end of the outermost update bracket does, in this order of flags.
    enum UpdateFlag {
        LayoutScrollBars = 0x01,
        EnsureCursorVisible = 0x02,
        ClearSelection = 0x04,
        RecomputeWidest = 0x08,
        Trim = 0x10,
        CursorToEnd = 0x20,
        RepaintNow = 0x40,
    };
    static constexpr quint8 resetAttribute = 0x38;

    explicit TextLogWidget(QWidget *parent = nullptr, const QString &name = QString());
    ~TextLogWidget() override;

    // Shared by every log; a log takes the font when it is made.
    static QFont fixedPitchFont();
    static void setFixedPitchFont(const QFont &font);
    // An invalid foreground keeps the palette's foreground in selected text.
    static void setSelectionColors(const QColor &foreground, const QColor &background);

    void beginUpdate();
    void endUpdate(int flags);

    virtual void appendText(const QString &text);
    virtual QSize contentsSize() const;
    virtual void populateContextMenu(KestPopupMenu *menu);
    virtual const QColor &selectionForeground() const;
    virtual const QColor &selectionBackground() const;
    virtual void pasteText(const QString &text);
    virtual bool isSelectionShown() const;

    // Colours come only from SGR sequences; the colour is ignored.
    void append(const QString &text, const QColor &colour);
    void appendLine(const QString &text);
    void appendLines(const QStringList &pieces);
    void removeLastCharacters(int count, bool countLineBreaks);
    void removeLastLines(int count);
    int lineCount() const { return int(m_lines.size()); }
    QString lineText(int line) const;
    quint8 lineStartAttribute(int line) const;

    TextPosition cursorPosition() const { return m_cursor; }
    void setCursorPosition(const TextPosition &position);
    void ensureCursorVisible();
    QPoint cursorPoint() const;
    void setCursorStyle(int style);
    int cursorStyle() const { return m_cursorStyle; }
    bool isCursorShown() const { return m_cursorShown; }

    void setSelection(const TextPosition &from, const TextPosition &to);
    void selectLine(int line);
    bool hasSelection() const { return !(m_anchor == m_selectionEnd); }
    TextPosition selectionAnchor() const { return m_anchor; }
    TextPosition selectionEnd() const { return m_selectionEnd; }
    QString selectedText() const;
    void clearSelection();

    void setMaximumLines(int lines);
    int maximumLines() const { return m_maximumLines; }
    void setCanPaste(bool on) { m_canPaste = on; }
    bool canPaste() const { return m_canPaste; }
    void setPaletteColor(int index, bool bright, const QColor &colour);
    const QColor &paletteColor(int index, bool bright) const;
    // The plain colours of both palette rows at once: the text and the paper colour of the
    // normal row, then of the bright row (entries 0 and 7).
    void setTextColors(const QColor &text, const QColor &base, const QColor &brightText, const QColor &brightBase);
    // The horizontal bar always shown; control sequences kept on copy; the vertical bar always
    // shown. Each only stores the value; the next layout or copy sees it.
    void setFlagA(bool on) { m_hScrollBarAlwaysOn = on; }
    void setFlagB(bool on) { m_keepEscapesOnCopy = on; }
    void setFlagC(bool on) { m_vScrollBarAlwaysOn = on; }
    // How appended text moves the view: FollowOutput keeps the last line in view while the view
    // is at the bottom (a log); 0 leaves the view where it is (a text shown from its top).
    enum LayoutOption { FollowOutput = 0x1 };
    void setLayoutOption(int options) { m_followOutput = (options & FollowOutput) != 0; }
    int layoutOption() const { return m_followOutput ? FollowOutput : 0; }
    void setFollowOutput(bool on) { m_followOutput = on; }
    bool isAtBottom() const { return m_atBottom; }

    int topLine() const { return m_topLine; }
    int leftColumn() const { return m_leftColumn; }
    int visibleLines() const { return m_visibleLines; }
    int visibleColumns() const { return m_visibleColumns; }
    int widestLineWidth() const { return m_widest; }
    int lineHeight() const { return m_lineHeight; }
    int charWidth() const { return m_charWidth; }
    QScrollBar *verticalScrollBar() const { return m_vBar; }
    QScrollBar *horizontalScrollBar() const { return m_hBar; }

    // Display columns of a stored text: tabs expanded, control sequences taking none.
    static int displayColumn(const QString &text, int index, int tabWidth = 8);
    static int indexOfColumn(const QString &text, int column, int tabWidth = 8);
    // The attribute after the SGR sequences of the text.
    static quint8 advanceAttribute(quint8 attribute, const QString &text);
    // Applies one SGR parameter; false when it changed nothing.
    static bool applySgrParameter(quint8 &attribute, int parameter);
    static QString stripControlSequences(const QString &text);

    bool find(SearchRegExp &pattern, bool backward, const FindParameters &options) override;

    void setFont(const QFont &font);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    virtual void copy();
    virtual void selectAll();
    virtual void paste();
    virtual void clear();
    // Runs the host's find dialog on the log; nothing without one.
    virtual void find();
    void setContentsPos(int column, int line);
    void setContentsCenterLine(int line);

protected slots:
    void setTopLine(int line);
    void setLeftColumn(int column);
    void blinkCursor();
    void mouseTick();
    void vScrollBarValueChanged(int value);
    void hScrollBarValueChanged(int value);
    void pageUp();
    void pageDown();

signals:
    void contentsMoving(int column, int line);
    void selectionChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    // The input line of a console writes its text straight into the last line.
    void setLastLineText(const QString &text);

    // What the typing views share: a modifier or lock key alone types nothing, and a key types
    // when its text is one printable ASCII character.
    static bool isModifierKey(int key);
    static bool isPrintableCharacter(const QString &text);
    void setWidestLineWidth(int width) { m_widest = width; }
    void layoutScrollBars();
    void setSelectionBackgroundFilter(int index) { m_selectionBackgroundFilter = index; }

private:
    struct Line {
        QString text;
        quint8 startAttribute = resetAttribute;
        // The display width of the text, kept with it so that trimming and finding the widest
        // line never walk the texts of the whole log again.
        int width = 0;
    };

    void appendToLastLine(const QString &text);
    void act();
    void trim();
    void ensureVisible(int line, int column, bool always = false);
    TextPosition positionAt(const QPoint &point) const;
    TextPosition clampedPosition(int line, int index) const;
    QSize sizeFor(int columns, int lines) const;
    void restartCursor();
    void paintLine(class QPainter &painter, const Line &line, int lineNumber, int row, bool showSelection,
                   bool &inSelection, const TextPosition &earlier, const TextPosition &later);
    void selectColours(class QPainter &painter, bool inSelection);
    void drawRun(class QPainter &painter, int x, int y, QStringView run);
    int displayWidth(const QString &text) const { return displayColumn(text, int(text.size()), m_tabWidth); }

    QList<Line> m_lines;
    QTimer *m_blinkTimer = nullptr;
    QTimer *m_mouseTimer = nullptr;
    TextPosition m_cursor;
    int m_topLine = 0;
    int m_leftColumn = 0;
    int m_maximumLines = 0;
    int m_widest = 0;
    TextPosition m_anchor;
    TextPosition m_selectionEnd;
    QScrollBar *m_hBar = nullptr;
    QScrollBar *m_vBar = nullptr;
    QFrame *m_corner = nullptr;
    QPoint m_mousePoint;
    bool m_movePending = false;
    bool m_dragging = false;
    bool m_cursorShown = false;
    bool m_hasFocus = false;
    int m_visibleLines = -1;
    int m_visibleColumns = -1;
    bool m_laidOut = false;
    int m_lineHeight = 1;
    int m_fontHeight = 1;
    int m_charWidth = 1;
    int m_ascent = 0;
    int m_updateDepth = 0;
    bool m_canPaste = false;
    int m_tabWidth = 8;
    int m_pendingFlags = 0;
    int m_selectionBackgroundFilter = -1;
    quint8 m_attribute = resetAttribute;
    int m_cursorStyle = 0;
    bool m_hScrollBarAlwaysOn = false;
    bool m_vScrollBarAlwaysOn = false;
    bool m_keepEscapesOnCopy = true;
    bool m_followOutput = true;
    bool m_atBottom = true;
    QColor m_palette[2][8];
    // Laid-out runs by font style and text; dropped whole when full and when the font changes.
    static constexpr qsizetype runLayoutLimit = 1024;
    QHash<QString, QStaticText> m_runLayouts;
    int m_layoutAscent = 0;
    // The width of the contents rectangle being painted; rows fill up to it.
    int m_paintWidth = 0;
};
