// The binary editor: a file, or a block of bytes handed to it, as a hex dump with a text column,
// edited byte by byte with undo and redo. The main window handles it as any `Edit`: it opens
// files in it, asks for its path, modified state and position text, saves and closes it.
// Document and files in BinaryEdit.cpp, display and mouse in BinaryEditPaint.cpp, cursor, keys
// and editing in BinaryEditKeys.cpp, searches and deletes in BinaryEditFind.cpp.
#pragma once

#include "ide/editor/Edit.h"
#include "ide/search/binary/BinaryEditAction.h"

#include <QFrame>
#include <QImage>
#include <QRawFont>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

class BinaryEditInterface;
class FileBinaryEdit;
class QAction;
class QScrollBar;

class BinaryEdit : public QFrame, public Edit {
    Q_OBJECT
    // What step files and scripts read of the editor.
    Q_PROPERTY(QString statusText READ statusText)
    Q_PROPERTY(bool modified READ isModified)
    Q_PROPERTY(bool readOnly READ isReadOnly)
    Q_PROPERTY(bool canUndo READ canUndo)
    Q_PROPERTY(bool canRedo READ canRedo)
    Q_PROPERTY(QString filePath READ filePathText)
    Q_PROPERTY(qint64 byteCount READ fileSize)
public:
    BinaryEdit(QWidget *parent = nullptr, const QString &name = QString(), Qt::WindowFlags flags = {},
               const FilePath &path = FilePath());
    ~BinaryEdit() override;

    // The largest file it opens; bigger ones are refused with a message.
    static constexpr qint64 maximumFileSize = 0xFFFFFFFFLL;

    // --- Edit
    FilePath fileName() const override;
    qint64 fileSize() const override;
    bool load(const FilePath &path) override;
    bool isModified() const override;
    bool isReadOnly() const override;
    void markClean() override;
    bool isEditable() const override { return true; }
    QString statusText() const override;
    bool saveDocument() override;
    bool closeDocument() override { return close(false); }
    // The mode the main window hands over says nothing the buffer does not know.
    void setReadOnlyMode(int, bool = false) override {}
    void setCaption(const QString &caption) override { setWindowTitle(caption); }

    BinaryEditInterface &buffer() const { return *m_buffer; }
    // The path the buffer saves to; the caption becomes its file name.
    void setFileName(const FilePath &path);
    // A document of bytes in memory ("Binary1.bin"): a caption and no file until Save As.
    void setDocumentName(const QString &name);
    bool isMemoryDocument() const { return !m_documentName.isEmpty(); }

    quint32 cursor() const { return m_cursor; }
    quint32 anchor() const { return m_anchor; }
    quint32 topAddress() const { return m_topAddress; }
    bool highNibble() const { return m_highNibble; }
    bool textMode() const { return m_textMode; }
    bool caretShown() const { return m_caretShown; }
    quint32 selectionStart() const { return qMin(m_cursor, m_anchor); }
    quint32 selectionEnd() const { return qMax(m_cursor, m_anchor); }
    const QList<quint32> &bookmarks() const { return m_bookmarks; }
    QString lastSearch() const { return m_lastSearch; }
    // Process-wide, as in every editor of the suite: false is overwrite.
    static bool insertMode();
    static void setInsertMode(bool on);

    const std::vector<BinaryEditAction> &undoRecords() const { return m_undo; }
    bool canUndo() const { return m_undoIndex >= 0; }
    bool canRedo() const { return m_undoIndex + 1 < int(m_undo.size()); }
    QString filePathText() const { return fileName().path(); }
    int undoIndex() const { return m_undoIndex; }
    void clearUndo();
    // Clears the modified state when the history is back at the saved bytes.
    void followCleanState();
    void addUndo(quint32 type, quint32 position, quint32 oldValue, quint32 newValue);

    // Moves the caret, scrolling it into view; the selection goes. The caret never passes the
    // last byte, except that a growable buffer also has the place after it, where typing
    // appends; moving never changes the bytes.
    void setCursor(quint32 address);
    void setSelection(quint32 anchor, quint32 address);
    int visibleLines() const;

    // Layout, relative to the contents rectangle.
    int charWidth() const { return m_charWidth; }
    int lineSpacing() const { return m_lineSpacing; }
    int addressWidth() const { return 5 * m_charWidth + 15; }
    int hexX() const { return addressWidth() + 20; }
    int asciiX() const { return hexX() + 48 * m_charWidth + 15; }
    // The address under a point and the hex digit (0, 1, or 2 for the space after the byte);
    // -1 off the panes. Makes the pane hit the active one.
    qint64 hitTest(const QPoint &point, int *digit = nullptr);

    QAction *extendFileAction() const { return m_extendFileAction; }
    QAction *textHexAction() const { return m_textHexAction; }
    QAction *goToLineAction() const { return m_goToLineAction; }
    QScrollBar *scrollBar() const { return m_scrollBar; }

public slots:
    void undo();
    void redo();
    bool save() { return saveDocument(); }
    bool saveAs();
    bool saveAs(const FilePath &path);
    bool saveAndClose();
    bool close(bool alsoDelete);
    void toggleReadOnly();
    void toggleExtendFile();
    void setData(const QByteArray &bytes);

    void charLeft();
    void charRight();
    void charLeftExtend();
    void charRightExtend();
    void wordLeft();
    void wordRight();
    void wordLeftExtend();
    void wordRightExtend();
    void lineStart();
    void lineStartExtend();
    void lineEnd();
    void lineEndExtend();
    void lineUp();
    void lineUpExtend();
    void lineDown();
    void lineDownExtend();
    void pageUp();
    void pageDown();
    void pageUpExtend();
    void pageDownExtend();
    void sectorUp();
    void sectorDown();
    void sectorUpExtend();
    void sectorDownExtend();
    void documentStart();
    void documentStartExtend();
    void documentEnd();
    void documentEndExtend();
    void selectAll();
    void del();
    void deleteBack();
    void deleteForward();
    void paste();
    // Pastes the bytes as a chosen clipboard format gives them.
    void pasteBytes(const QByteArray &bytes);
    void toggleOverwrite();
    void toggleTextHex();

    void bookmarkToggle();
    void bookmarkNext();
    void bookmarkPrev();
    void bookmarkFirst();
    void bookmarkLast();
    void bookmarkClearAll();

    void findAddress(unsigned int address);
    void findNext();
    void findNextValue(unsigned int value);
    void findNextValue(const QString &text);
    void find();
    void gotoLine();

    void setTopLine(int line);
    void scrollWindow(int lines);
    void scrollUp();
    void scrollDown();
    void blinkSlot();

signals:
    void renamed(Edit *edit);
    void saved(Edit *edit);
    void finished();
    void editorFocused();

protected:
    QWidget *promptParent() const override { return const_cast<BinaryEdit *>(this); }
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    using Slot = void (BinaryEdit::*)();
    void initKeyMap();
    void createActions();
    // The dump is drawn again on the next paint; the caret alone needs no redraw of it.
    void refresh();
    void updateScrollRange();
    void drawDump(QPainter &painter);
    // The character the text column shows for a byte of this value.
    static QChar byteCharacter(int value);
    bool prepareGlyphs();
    void drawCaret(QPainter &painter);
    QRect caretArea() const;
    void restartBlink();
    void hideCaret();
    bool typeCharacter(QKeyEvent *event);
    // The caret's last place: the last byte, or the place after it in a growable buffer.
    quint32 lastCursorPlace() const;
    void clampCursor();
    void moveBy(qint64 delta, bool extend);
    // Page Down moves the caret a window down and keeps it on the same row of the window.
    void pageDownBy(bool extend);
    void warnSave(const QString &text);
    FileBinaryEdit *fileBuffer() const;

    QTimer m_blinkTimer;
    std::unique_ptr<BinaryEditInterface> m_buffer;
    quint32 m_topAddress = 0;
    quint32 m_cursor = 0;
    quint32 m_anchor = 0;
    bool m_caretShown = false;
    bool m_highNibble = true;
    QScrollBar *m_scrollBar = nullptr;
    QImage m_backBuffer;
    bool m_dumpDirty = true;
    QAction *m_textHexAction = nullptr;
    QAction *m_goToLineAction = nullptr;
    QAction *m_extendFileAction = nullptr;
    QMap<int, Slot> m_keyMap;
    std::vector<BinaryEditAction> m_undo;
    int m_undoIndex = -1;
    // The history position of the saved bytes; noCleanIndex once no undo or redo reaches them.
    static constexpr int noCleanIndex = -2;
    int m_cleanIndex = -1;
    // Set while a history change waits to be announced: a paste of many bytes announces once.
    bool m_historyAnnounced = false;
    void historyChanged();
    QString m_lastSearch;
    bool m_textMode = false;
    QList<quint32> m_bookmarks;
    int m_focusCount = 0;
    int m_fontHeight = 0;
    int m_lineSpacing = 0;
    int m_charWidth = 0;
    int m_ascent = 0;
    QString m_documentName;
    // The dump's glyphs by byte value, looked up once per font: painting places them without
    // shaping text.
    QRawFont m_rawFont;
    QFont m_glyphFont;
    std::array<quint32, 256> m_byteGlyphs{};
    std::array<quint32, 16> m_digitGlyphs{};
    quint32 m_unknownGlyph = 0;
};
