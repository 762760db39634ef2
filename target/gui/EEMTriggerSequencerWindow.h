// The EEM trigger sequencer: a machine of four states in which two combination triggers each
// move it to a chosen next state, its output connected by the chosen action to the CPU stop,
// the state storage or the cycle counter. The window shows the programming and the current
// state of the connected JTAG target, keeps the settings, writes them at the start of each
// debug session and keeps them in the session; the dialog edits them.
#pragma once

#include "debugger/gui/DisplayWindow.h"
#include "kit/KestDialog.h"
#include "target/gui/EEMWindow.h"

class KestComboBox;
class KestListView;
class QCheckBox;
class QTreeWidgetItem;

class SequencerControlDialog : public KestDialog {
    Q_OBJECT
public:
    // `upper`: the device has more than 7 combination triggers; `counter`: it has a cycle
    // counter reaction, which the actions then offer.
    SequencerControlDialog(QWidget *parent, unsigned control, unsigned wordA, unsigned wordB, bool upper, bool counter);

    unsigned controlWord() const { return control; }
    unsigned nextStateWordA() const { return wordA; }
    unsigned nextStateWordB() const { return wordB; }
    QString action() const { return actionText; }
    QCheckBox *enableBox() const { return enable; }
    KestComboBox *actionBox() const { return actions; }
    // The combo box of state s's field f (trigger A, state A, trigger B, state B).
    KestComboBox *stateBox(int s, int f) const { return grid[s * 4 + f]; }

protected slots:
    void accept() override;

private:
    QCheckBox *enable;
    QCheckBox *reset;
    QCheckBox *level;
    KestComboBox *actions;
    KestComboBox *grid[16] = {};
    unsigned control;
    unsigned wordA;
    unsigned wordB;
    QString actionText;
};

class EEMTriggerSequencerWindow : public DisplayWindow, public SessionObject {
    Q_OBJECT
    // What scripted runs read: each row's cells joined with " ", rows joined with "; ".
    Q_PROPERTY(QString rowsText READ rowsText)
public:
    EEMTriggerSequencerWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                              QWidget *mainWindow, const QString &objectName, EEMTargetSource target);

    QString defaultDockSite(const QString &perspective) const override;
    KestListView *listView() const { return list; }
    QString rowsText() const;
    unsigned controlWord() const { return control; }
    unsigned nextStateWordA() const { return wordA; }
    unsigned nextStateWordB() const { return wordB; }
    QString action() const { return actionText; }
    // The names of the sequencer's trigger inputs on a device with more than 7 combination
    // triggers (`upper`) or not.
    static QStringList triggerNames(bool upper);

    // Programs the kept settings into the sequencer and reads its registers back.
    void apply();

    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

public slots:
    void refresh() override;
    void start(ProjectElement *project, const QString &configuration) override;
    void showSequencerControlDialog();

private slots:
    void onContextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column);

private:
    MSP430JTAGMonitorInterface *jtag() const { return target ? target() : nullptr; }
    bool hasSequencer() const;

    KestListView *list;
    unsigned wordA = 0;
    unsigned wordB = 0;
    unsigned control = 0;
    QString actionText;
    EEMTargetSource target;
};
