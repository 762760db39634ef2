// The execution trace window: the entries the current debugger recorded, one row each, with a
// tool strip that filters them by kind, picks the trace source, chooses the slice shown (start
// entry and number of entries), filters by symbol names and pops up the timing statistics of
// the exceptions (interrupts) seen in the slice. The window keeps nothing but its settings and
// the rows of the last refresh.
#pragma once

#include "debugger/gui/DisplayWindow.h"
#include "ide/shell/DebugWindows.h"
#include "kit/DebuggerListItems.h"
#include "kit/KestToolButton.h"
#include "project/solution/SessionObject.h"

#include <QFrame>
#include <QMap>
#include <QPointer>

class ForwardBackBox;
class KestComboBox;
class KestLineEdit;
class KestListView;
class KestPopupMenu;
class QAction;
class QLabel;
class SymbolicDebuggerInterface;

// The symbol list of the filter and its switch between including and excluding the names.
class TraceFilterBox : public QFrame {
    Q_OBJECT
public:
    explicit TraceFilterBox(QWidget *parent = nullptr, const QString &name = QString());

    KestLineEdit *lineEdit() const { return edit; }
    KestToolButton *flipButton() const { return button; }
    bool include() const { return including; }
    // The names of the box, split at ";" with the empty parts dropped.
    QStringList patterns() const;

public slots:
    void flipFilter();

signals:
    void filterFlipped();
    void badgeClicked();

private:
    KestLineEdit *edit;
    KestToolButton *button;
    bool including = true;
};

// A number of the statistics popup that leads to the row it came from.
class TraceFocusButton : public KestToolButton {
    Q_OBJECT
public:
    TraceFocusButton(const QString &text, QTreeWidgetItem *row, QWidget *parent);
    QTreeWidgetItem *row() const { return item; }

public slots:
    void focusItem();

private:
    QTreeWidgetItem *item;
};

class TraceWindow : public DisplayWindow,
                    public SessionObject,
                    public TraceWindowInterface,
                    public DebuggerRowSource {
    Q_OBJECT
    // What scripted runs read: the number of rows, the total of the badge and the row texts.
    Q_PROPERTY(int rowCount READ rowCount)
    Q_PROPERTY(QString rowsText READ rowsText)
    // The popup's statistics as shown, a line per name: name, Min, Max, Entries, Mean and SD.
    Q_PROPERTY(QString statisticsText READ statisticsText)
    // The progress pictures drawn since the last refresh began: text and per cent of each.
    Q_PROPERTY(QString progressShown READ progressShown)
public:
    // The filter buttons, in their order on the strip.
    enum Filter { Exceptions, Sleep, DataTrace, Samples, Errors, Instrumentation, FilterCount };

    // Per exception name, over the slice of one refresh.
    struct Statistics {
        unsigned minimum = 0xFFFFFFFFu;
        unsigned maximum = 0;
        float mean = 0.0f;
        float squares = 0.0f;
        unsigned sum = 0;
        unsigned count = 0;
        QTreeWidgetItem *minimumRow = nullptr;
        QTreeWidgetItem *maximumRow = nullptr;
    };

    TraceWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                const QString &objectName);

    QString defaultDockSite(const QString &perspective) const override;
    KestListView *listView() const { return list; }
    KestToolButton *filterButton(Filter filter) const { return buttons[filter]; }
    KestToolButton *statisticsButton() const { return statsButton; }
    KestPopupMenu *statisticsMenu() const { return statsMenu; }
    ForwardBackBox *startAtBox() const { return startAt; }
    KestLineEdit *displayField() const { return display; }
    TraceFilterBox *filterBox() const { return filter; }
    KestComboBox *sourceCombo() const { return sources; }
    QLabel *sourceLabel() const { return sourceTitle; }
    unsigned kindMask() const { return mask; }
    bool traceEnabled() const { return enabled; }
    const QMap<QString, Statistics> &statistics() const { return stats; }
    int rowCount() const;
    QString rowsText() const;
    QString statisticsText() const;
    QString progressShown() const { return pictures.join(QStringLiteral("; ")); }
    // The statistics line of a record: the integer mean and the rounded-up deviation.
    static unsigned integerMean(const Statistics &record);
    static unsigned deviation(const Statistics &record);

    // DebuggerRowSource: what the rows ask of the running debugger.
    QString addressText(unsigned address) override;
    QString locationText(unsigned address, bool data) override;
    unsigned executionCountMaximum() override { return 1; }

    // TraceWindowInterface.
    void applyTraceEnabled() override;
    void showProgress(const QString &text, double fraction) override;

    // SessionObject.
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

    void addContextMenuItems(KestPopupMenu *menu) override;
    bool canSaveContents() const override { return true; }
    QStringList contentsAsText() const override;

public slots:
    void refresh() override;
    void update() { refresh(); }
    void reset() override;
    void gotoSource(QTreeWidgetItem *item);
    void activated(QAction *item);
    void reverseOrder();
    void traceSourceChanged(int index);
    void goBack();
    void goForward();
    // A button toggled: its bits join or leave the mask.
    void filterToggled(int filter, bool on);
    // A button shift-clicked: the mask becomes its bits alone.
    void filterOnly(int filter);

private:
    void fillStatistics();

    KestListView *list;
    KestToolButton *buttons[FilterCount] = {};
    KestToolButton *statsButton;
    KestPopupMenu *statsMenu;
    QLabel *sourceTitle;
    KestComboBox *sources;
    ForwardBackBox *startAt;
    KestLineEdit *display;
    TraceFilterBox *filter;
    unsigned mask = 0xFFFFFFFFu;
    bool enabled = true;
    // While the buttons are set from the mask, their toggles leave it alone.
    bool settingButtons = false;
    QPointer<QAction> enabledItem;
    QPointer<QAction> resetItem;
    QMap<QString, Statistics> stats;
    QStringList pictures;
};
