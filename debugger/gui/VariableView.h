// The tree of expressions and values in the watch, locals, globals and autos windows and the
// quick watch dialog. A debugger fills it through the VariableListBuilder callbacks, parent row
// before its children; each call is matched against the rows already there (through a hash per
// parent), so a refresh updates rows in place, marks what changed since the last stop, keeps
// what the user chose per row and lets the rows the debugger no longer reports go.
#pragma once

#include "core/ExpressionValue.h"
#include "core/FilePath.h"
#include "debugger/DebuggerTypes.h"
#include "debugger/VariableListBuilder.h"
#include "ide/shell/ShellContext.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"

#include <QHash>
#include <QPointer>

#include <memory>

class KestAction;
class KestPopupMenu;
class QActionGroup;
class QHelpEvent;
class SymbolicDebuggerInterface;
class VariableView;
class WidgetStrip;
class XMLElement;

class VariableViewItem : public KestListViewItem {
public:
    enum State { Unchanged = 0, Changed = 1, Stale = 2, NotEvaluated = 3 };
    enum Column { NameColumn = 0, ValueColumn = 1, AddressColumn = 2, SizeColumn = 3, TypeColumn = 4 };
    // The fill of a value that changed since the last refresh.
    static constexpr int changedFill = 3856;

    VariableViewItem(QTreeWidget *view, QTreeWidgetItem *after);
    VariableViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after);
    // Appended after the last child (without looking for a preceding row).
    explicit VariableViewItem(QTreeWidgetItem *parent);
    ~VariableViewItem() override;

    int state = Unchanged;
    ExpressionValue value;
    ExpressionValue previousValue;
    int radix = -1;
    FilePath contextFile;
    int contextLine = 0;
    QString expression;
    QString typeName;
    int size = 0;
    bool pointerAsked = false;
    bool arrayAsked = false;
    int displayMode = 0;
    int elementCount = 0;
    QString listNextField;
    // The autos window's count of scans since the row was last seen.
    int age = 0;

    VariableViewItem *parentVariable() const;
    VariableView *variableView() const;
    XMLElement *listSpecification() const { return m_listSpecification.get(); }

    void reset();
    void clearValueColumns();
    void initialise(const FilePath &file, int line, const QString &name, const QString &expressionText,
                    const ExpressionValue &newValue, const QString &type, int radixCode, const QString &address,
                    int byteSize);
    void updateValueText();
    void markChanged();
    void markUnchanged();
    // Applied to the row and every row below it.
    void setRadix(int code);
    void setListNextField(const QString &field);
    void setValueEditable(bool editable);
    void setNameEditable(bool editable);
    bool isValueEditable() const { return m_valueEditable; }
    bool isNameEditable() const { return m_nameEditable; }
    QString previousValueText() const;
    QString radixText() const { return QString::number(radix); }
    QString sizeText() const { return QString::number(size); }
    // The row's radix, the default one resolved.
    int itemRadix() const;

    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;
    // On the changed-value mark the text takes the mark's own text colour, so that it stays
    // readable on the dark fill.
    QColor textColor(int column) const override;

    // The rows below, by expression; rebuilt when a row below went.
    VariableViewItem *findChildRow(const QString &expressionText);
    void forgetChildIndex() { m_indexValid = false; }
    void indexChild(VariableViewItem *child);

private:
    std::unique_ptr<XMLElement> m_listSpecification;
    QHash<QString, VariableViewItem *> m_childIndex;
    bool m_indexValid = false;
    bool m_valueEditable = false;
    bool m_nameEditable = false;
};

class VariableView : public KestListView, public VariableListBuilder {
    Q_OBJECT
    // What scripted runs read: every shown row (the rows below open rows too, in list order) as
    // "expression=value [state]", joined with ", "; the entry row is left out.
    Q_PROPERTY(QString rowsText READ rowsText)
public:
    // Expansion never asks for more elements than this, whatever the user types.
    static constexpr int maximumElements = 100000;

    // The settings (columns, string display, prompt size, default radix) come through `shell`.
    VariableView(QWidget *parent, bool watchView, ShellContext shell);
    ~VariableView() override;

    bool isWatchView() const { return watchView; }
    const ShellContext &shellContext() const { return shell; }
    // Re-evaluates what the view shows for the frame.
    virtual void refresh(Frame *frame) = 0;

    // Throws ParserException (empty) without a debugger. currentParent is set by the caller.
    void evaluateInto(const EvaluationContext &context, const QString &name, const QString &expression);
    VariableViewItem *createOrUpdateItem(const QString &name, const QString &expression, const ExpressionValue &value,
                                         const QString &typeName, const QString &address, int size);
    // The top-level row with the expression; null when none.
    VariableViewItem *findItem(const QString &expression);
    void markAllStale();
    void sweepStale();
    void beginUpdate();
    void endUpdate();
    // The target ran: the next refresh compares with the values of the last stop. Refreshes of
    // the same stop keep the marks the first one set.
    void noteTargetRan() { targetRan = true; }
    // For a refresh to call first: whether this refresh is of a new stop.
    bool beginStopComparison();
    void setDisplayMode(VariableViewItem *row, int mode, int count, const QString &nextField);
    int itemRadix(VariableViewItem *row) const { return row ? row->itemRadix() : defaultRadix(); }
    void ensurePlaceholderRow();
    // Every top-level row, in list order.
    QList<VariableViewItem *> topRows() const;
    // Removes the row and everything below it.
    void deleteRow(VariableViewItem *row);
    void removeAllRows();
    // A top-level row's expression was changed from outside the builder.
    void forgetIndex() { topIndexValid = false; }
    // Starts editing the cell in place (only where editing is enabled).
    void editCell(VariableViewItem *row, int column);
    QString rowsText() const;

    // The main window's view of the session, for the commands and subclasses.
    SymbolicDebuggerInterface *currentDebugger() const;
    Frame *currentFrame() const;
    // The context of a row: the current frame and the row's source position.
    EvaluationContext rowContext(const VariableViewItem *row) const;

    VariableViewItem *spareTopItem = nullptr;
    int newTopItemRadix = -1;
    VariableViewItem *currentParent = nullptr;

    // The actions, in their table order.
    KestAction *binaryAction = nullptr;
    KestAction *octalAction = nullptr;
    KestAction *decimalAction = nullptr;
    KestAction *hexadecimalAction = nullptr;
    KestAction *unsignedAction = nullptr;
    KestAction *characterAction = nullptr;
    KestAction *stringAction = nullptr;
    KestAction *arrayAction = nullptr;
    KestAction *valueAction = nullptr;
    KestAction *listAction = nullptr;
    KestAction *deleteAllWatchesAction = nullptr;

    void updateActions(VariableViewItem *row);
    // Radix actions, Locate Memory and (watch views) Delete All Watches, in the strip's order.
    void addActionsTo(WidgetStrip *strip);
    // The value tip's rich text for the row; empty when there is no tip.
    QString tipText(VariableViewItem *row) const;
    // What the properties dialog lists for the row, in its order (9 texts).
    QStringList propertyTexts(VariableViewItem *row) const;
    // The context menu as it opens over the row.
    void fillContextMenu(KestPopupMenu *menu);
    int charUnit() const { return unit; }

    // VariableListBuilder.
    void setContext(const EvaluationContext &context) override;
    int pointerDisplayMode(const QString &expression, const QString &pointedType, const ExpressionValue &pointer,
                           int *count) override;
    int arrayDisplayMode(const QString &expression, const QString &typeName, int *count) override;
    void addItem(const QString &name, const QString &expression, const ExpressionValue &value,
                 const QString &typeName, const QString &addressText) override;
    VariableViewItem *beginChildren(const QString &name, const QString &expression, const ExpressionValue &value,
                                    const QString &typeName, const QString &addressText, int size) override;
    void setCurrentParent(VariableViewItem *parent) override;
    VariableViewItem *beginArrayChildren(const QString &name, const QString &expression,
                                         const ExpressionValue &value, const QString &typeName,
                                         const QString &addressText, int size) override;
    void endArrayChildren(VariableViewItem *previous) override;
    void clear() override;
    XMLElement *listSpecification(const QString &expression) override;

signals:
    void itemRenamed(QTreeWidgetItem *item, int column, const QString &text);
    void itemClickedAt(QTreeWidgetItem *item, const QPoint &point, int column);

public slots:
    void displayModeChanged();
    // A header click: the first, while nothing is sorted, sorts by that column ascending; later
    // ones turn the order as the header shows it, which an update then keeps.
    void changeSortColumn(int column);
    void itemExpanded(QTreeWidgetItem *item);
    void clickedItem(QTreeWidgetItem *item, int column);
    void renamedItem(QTreeWidgetItem *item, int column, const QString &text);
    void updateColumnWidths(int address, int size, int type);
    void updateColumnWidths();
    void initialiseColumnWidths();
    void updateAddressColumn();
    void updateSizeColumn();
    void updateTypeColumn();

    // What a click on the current row's Expression or Value cell starts, for runs driven by keys.
    void editCurrentExpression();
    void editCurrentValue();

    // The commands on the current row.
    void deleteWatch();
    void del();
    void deleteAllWatches();
    void dataIncrement();
    void dataDecrement();
    void dataSetToZero();
    void dataSetToOne();
    void dataInvert();
    void dataNegate();
    void showAsBinary(bool on);
    void showAsOctal(bool on);
    void showAsDecimal(bool on);
    void showAsUnsigned(bool on);
    void showAsHexadecimal(bool on);
    void showAsAscii(bool on);
    void showAsString();
    void showAsValue();
    void showAsArray();
    void showAsList();
    void properties();
    void locateMemory();

protected:
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void commitData(QWidget *editor) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int defaultRadix() const;
    VariableViewItem *currentRow() const;
    void applyRadixToCurrent(int code, bool on);
    void dataOperation(const QString &text);
    // Back to the main window: every debugger window reads the target again.
    void refreshAllWindows();
    void updateColumn(int column, int units, const char *setting);
    // A shown column's default width: the units of the character cell, and for the type column at
    // least what its common texts take.
    int columnWidthOf(int column, int units) const;
    void createActions();
    void connectCommand(const char *name, void (VariableView::*slot)());
    // Whether the global commands (Set To Zero, …) are meant for this view.
    bool ownsCommands() const;
    // Asks how many elements to show; false when the user cancelled.
    bool askElementCount(int &count);

    bool watchView;
    ShellContext shell;
    EvaluationContext context;
    bool pendingPointerAsked = false;
    bool pendingArrayAsked = false;
    int pendingCount = 0;
    bool pendingString = false;
    int unit = 8;
    QHash<QString, VariableViewItem *> topIndex;
    bool topIndexValid = false;
    QPersistentModelIndex editing;
    int editingColumn = -1;
    QPointer<KestPopupMenu> contextMenu;
    bool menuOpen = false;
    bool targetRan = true;
    bool keepMarks = false;
};
