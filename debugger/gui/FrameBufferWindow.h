// A block of target memory shown as a picture: width x height 32-bit words from an address, one
// 0xRRGGBB word per pixel, row after row, read again whenever the debugger windows are.
#pragma once

#include "debugger/DebuggerTypes.h"
#include "debugger/gui/DisplayWindow.h"
#include "project/solution/SessionObject.h"

#include <QImage>

#include <cstdint>
#include <optional>

class Frame;
class KestComboBox;
class KestLineEdit;
class QLabel;
class QToolButton;
class SymbolicDebuggerInterface;

class FrameBufferWindow : public DisplayWindow, public MemoryDump, public SessionObject {
    Q_OBJECT
    Q_PROPERTY(int bufferWidth READ bufferWidth WRITE setBufferWidth)
    Q_PROPERTY(int bufferHeight READ bufferHeight WRITE setBufferHeight)
    Q_PROPERTY(QString addressText READ addressText WRITE setAddressText)
    Q_PROPERTY(QString addressSpace READ addressSpace WRITE setAddressSpace)
    // The picture shown, "WIDTHxHEIGHT" and a row after row of runs "rrggbb*count", rows
    // joined by ";": what a step file probes (never saved with the session). Empty while a
    // message is shown.
    Q_PROPERTY(QString pictureText READ pictureText STORED false)
public:
    static constexpr int maximumWidth = 1280;
    static constexpr int maximumHeight = 1024;

    FrameBufferWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                      const QString &objectName);
    ~FrameBufferWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    int bufferWidth() const { return width; }
    int bufferHeight() const { return height; }
    QString addressText() const;
    QString addressSpace() const;
    void setBufferWidth(int pixels);
    void setBufferHeight(int pixels);
    void setAddressText(const QString &text);
    void setAddressSpace(const QString &name);
    QString pictureText() const;

    KestLineEdit *addressField() const { return addressEdit; }
    KestLineEdit *widthField() const { return widthEdit; }
    KestLineEdit *heightField() const { return heightEdit; }
    KestComboBox *memorySpaceCombo() const { return spaceCombo; }
    QWidget *memorySpaceBox() const { return spaceContainer; }
    QToolButton *refreshButton() const { return button; }
    QLabel *pictureLabel() const { return picture; }
    // The frame read last (null without one), and the message shown in its place.
    const QImage *image() const { return frame ? &*frame : nullptr; }
    QString message() const { return shownMessage; }
    unsigned startAddress() const { return unsigned(startAt); }

    // MemoryDump.
    void beginDump(unsigned start, int addressDigits, unsigned elementSize, unsigned &count) override;
    void dumpEntry(unsigned address, unsigned value) override;

    // SessionObject.
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

public slots:
    void refresh() override;
    void reset() override;
    void spaceSelected(int) {}
    void evaluate();
    void addressSpaceChanged(int index);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool isConnected() const;
    bool evaluateAddress(const QString &text, Frame *frame, std::uint64_t &address);
    void readFrame();
    void showMessage(const QString &text);

    QWidget *spaceContainer = nullptr;
    KestComboBox *spaceCombo = nullptr;
    KestLineEdit *addressEdit = nullptr;
    KestLineEdit *widthEdit = nullptr;
    KestLineEdit *heightEdit = nullptr;
    QToolButton *button = nullptr;
    QLabel *picture = nullptr;
    int width = -1;
    int height = -1;
    std::uint64_t startAt = 0;
    std::optional<QImage> frame;
    // The frame's pixels while a read delivers them.
    uchar *bits = nullptr;
    qsizetype bytesPerLine = 0;
    QString shownMessage;
    QString wantedSpace;
};
