// The four memory windows: a range of target memory chosen by an address expression, an
// optional size and column count, shown by the memory view in a radix, width, view mode and
// address order of the user's choice, refreshed at each stop or on a period, and edited in
// place. Each window keeps its settings per debugged project in the session file.
#pragma once

#include "debugger/DebuggerTypes.h"
#include "debugger/gui/DisplayWindow.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "project/solution/SessionObject.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class KestAction;
class KestComboBox;
class KestLineEdit;
class KestPopupMenu;
class MemoryWindowView;
class QActionGroup;
class QMenu;
class QTimer;
class QToolButton;

// The settings of one project in one window.
struct MemoryWindowState {
    QString name;
    QString addressText;
    QString sizeText;
    QString columnsText;
    QString addressSpace;
    int radix = 16;
    int dataSize = 1;
    int autoEvaluate = 0;
    int refreshPeriod = 0;
    int viewMode = 0;
    int addressOrder = 0;
};

class MemoryWindow : public DisplayWindow, public MemoryDump, public SessionObject {
    Q_OBJECT
public:
    // The largest range the window shows; larger sizes are cut to it.
    static constexpr unsigned maximumDisplaySize = 16u * 1024 * 1024;
    // The refresh periods the menu offers, in milliseconds, with their texts.
    static const QList<QPair<int, QString>> &refreshPeriods();

    MemoryWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                 const QString &objectName);
    ~MemoryWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    MemoryWindowView *view() const { return memoryView; }
    KestLineEdit *addressField() const { return addressEdit; }
    KestLineEdit *sizeField() const { return sizeEdit; }
    KestLineEdit *columnsField() const { return columnsEdit; }
    KestComboBox *memorySpaceCombo() const { return spaceCombo; }
    QTimer *refreshTimer() const { return timer; }
    KestPopupMenu *contextMenu() const { return menu; }
    QAction *action(const QString &name) const;

    QString addressText() const;
    QString sizeText() const;
    QString columnsText() const;
    int columns() const;
    QString addressSpace() const;
    bool autoEvaluate() const;
    int radix() const;
    int dataSize() const { return bytesPerElement; }
    int refreshPeriod() const { return period; }
    unsigned startAddress() const { return unsigned(startAt); }
    std::uint64_t displaySize() const { return size; }
    bool evaluationPending() const { return pending; }
    const std::vector<std::unique_ptr<MemoryWindowState>> &states() const { return records; }
    MemoryWindowState *currentState() const { return current; }

    void setAddressText(const QString &text);
    void setSizeText(const QString &text);
    void setColumnsText(const QString &text);
    void setAutoEvaluate(bool on);
    void selectAddressSpace(const QString &name);
    void setViewMode(int mode);
    void setAddressOrder(int order);
    void setDataSize(int bytes);
    // The first address and the byte count a read covers.
    void rangeToRead(unsigned &first, unsigned &bytes) const;

    // MemoryDump.
    void beginDump(unsigned start, int addressDigits, unsigned elementSize, unsigned &count) override;
    void dumpEntry(unsigned address, unsigned value) override;

    // SessionObject.
    void resetSessionState() override { clearSessionState(); }
    void clearSessionState();
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    QStringList sessionAttributeOrder(const QString &tag) const override;

signals:
    // The window read the target while connected: it is now the current memory window.
    void becameCurrent(MemoryWindow *window);

public slots:
    void refresh() override;
    void start(ProjectElement *project, const QString &configuration) override;
    void switched(ProjectElement *project, const QString &configuration) override;
    void reset() override;
    void targetExecuting() override;
    void update(unsigned address);
    void update(unsigned address, unsigned size);
    void update(const QString &address, const QString &size);
    void adjustAddress(int delta);
    void delayedRefresh();
    void copy() {}
    void setRadix(int radix);
    void setRefreshPeriod(int milliseconds);

    // Ranges to and from image files, keyed by the format's extension ("bin", "srec", "hex",
    // "txt", "lst"), and the displayed range in a new binary editor.
    void saveRange(const QByteArray &extension);
    void saveSelection(const QByteArray &extension);
    void saveAs(const QByteArray &extension, std::uint64_t first, std::uint64_t bytes);
    void loadFrom(const QByteArray &extension);
    void saveToBinary() { saveRange("bin"); }
    void saveToSRecord() { saveRange("srec"); }
    void saveToIntelHex() { saveRange("hex"); }
    void saveToTIHex() { saveRange("txt"); }
    void saveToHex() { saveRange("lst"); }
    void saveSelectionToBinary() { saveSelection("bin"); }
    void saveSelectionToSRecord() { saveSelection("srec"); }
    void saveSelectionToIntelHex() { saveSelection("hex"); }
    void saveSelectionToTIHex() { saveSelection("txt"); }
    void saveSelectionToHex() { saveSelection("lst"); }
    void loadFromBinary() { loadFrom("bin"); }
    void loadFromSRecord() { loadFrom("srec"); }
    void loadFromIntelHex() { loadFrom("hex"); }
    void loadFromTIHex() { loadFrom("txt"); }
    void loadFromHex() { loadFrom("lst"); }
    void exportToBinary();

protected slots:
    void sizeInBytesSelected(int bytes);
    void evaluate();
    void addressUpdated();
    void sizeUpdated();
    void columnsUpdated();
    void requestEvaluate();
    void accessByDisplaySizeToggled(bool on);
    void addressSpaceChanged(int index);
    void entryChanged(unsigned address, unsigned &value);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The toolkit's file dialog for an image of the format; empty when cancelled.
    virtual QString chooseFile(const QByteArray &extension, bool save);

private:
    struct OptionAction {
        const char *text;
        const char *menuText;
        int code;
    };
    bool isConnected() const;
    Frame *currentFrame() const;
    std::uint64_t evaluateExpression(Frame *frame, const QString &text);
    // The register that holds the variable of an address expression "&variable", else empty.
    QString registerHolding(Frame *frame, const QString &text);
    bool checkRange(unsigned address, std::uint64_t &size);
    void readDisplay();
    // A repeating refresh: only the cells in sight, in one read.
    void readVisibleCells();
    void storeCurrentState();
    void applyCurrentState();
    void showOption(QActionGroup *group, QToolButton *button, int code);
    QActionGroup *makeOptions(const QList<OptionAction> &options, QMenu *into, void (MemoryWindow::*slot)(int));
    QToolButton *optionButton(QMenu *popup, const QString &tip);
    void setAddress(unsigned address);
    void setSize(unsigned size);
    void stopRepeatingRefresh();
    void makeFileActions();
    // The target's bytes of the range; false (and said) when they cannot be read.
    bool readRange(unsigned first, unsigned bytes, QByteArray &into);

    KestLineEdit *addressEdit = nullptr;
    KestLineEdit *sizeEdit = nullptr;
    KestLineEdit *columnsEdit = nullptr;
    KestPopupMenu *menu = nullptr;
    QToolButton *refreshButton = nullptr;
    KestAction *autoEvaluateAction = nullptr;
    KestAction *accessByWidthAction = nullptr;
    QWidget *spaceContainer = nullptr;
    KestComboBox *spaceCombo = nullptr;
    QMenu *refreshMenu = nullptr;
    KestAction *exportAction = nullptr;
    QList<QAction *> rangeFileActions;     // save and load: need a connected target
    QList<QAction *> selectionFileActions; // save selection: also a selection
    int bytesPerElement = 1;
    int period = 0;
    QTimer *timer = nullptr;
    std::uint64_t startAt = 0;
    std::uint64_t size = 0;
    bool pending = false;
    bool askingRange = false;
    // The last evaluated address named a variable the compiler keeps in a register.
    bool inRegister = false;
    bool showingOption = false;
    bool singleShotRefresh = false;
    bool readingVisible = false;
    QToolButton *radixButton = nullptr;
    QToolButton *widthButton = nullptr;
    QToolButton *modeButton = nullptr;
    QToolButton *orderButton = nullptr;
    QActionGroup *radixGroup = nullptr;
    QActionGroup *widthGroup = nullptr;
    QActionGroup *modeGroup = nullptr;
    QActionGroup *orderGroup = nullptr;
    std::vector<std::unique_ptr<MemoryWindowState>> records;
    MemoryWindowState *current = nullptr;
    MemoryWindowView *memoryView = nullptr;
};

// The four windows as one for the rest of the IDE: the current one (the first until another
// reads the target) shows the addresses the editor, the variable views, the registers and the
// symbols windows ask for.
class MemoryWindowGroup : public QObject, public MemoryWindowInterface {
    Q_OBJECT
public:
    explicit MemoryWindowGroup(QObject *parent = nullptr);
    void addWindow(MemoryWindow *window);
    QList<MemoryWindow *> windows() const;
    MemoryWindow *currentMemoryWindow() const;

    void showMemory(const QString &address, const QString &size) override;
    // What the registers window asks: the address and size in the current window, shown.
    void showMemory(unsigned address, unsigned size);

private:
    QList<QPointer<MemoryWindow>> all;
    QPointer<MemoryWindow> current;
};
