// The state storage control word as check boxes and choices: enable, one-shot, start and stop on
// trigger, the store mode and the variable watches.
#pragma once

#include "kit/KestDialog.h"

class KestComboBox;
class QCheckBox;

class TraceControlDialog : public KestDialog {
    Q_OBJECT
public:
    // `variableWatches`: the device offers variable watches, so their bits are kept.
    TraceControlDialog(QWidget *parent, unsigned control, bool variableWatches);

    unsigned controlWord() const { return control; }
    QCheckBox *box(int which) const { return boxes[which]; }
    KestComboBox *storeModeBox() const { return storeMode; }
    KestComboBox *watchesBox() const { return watches; }

protected slots:
    void accept() override;

private:
    // Enable, One Shot Mode, Start On Trigger, Stop On Trigger.
    QCheckBox *boxes[4] = {};
    KestComboBox *storeMode;
    KestComboBox *watches;
    unsigned control;
    bool watchesOffered;
};
