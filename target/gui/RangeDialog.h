// The start address and byte count of an erase, lock or unlock over a range; the Targets window
// evaluates the two texts as expressions.
#pragma once

#include "kit/KestDialog.h"

class KestLineEdit;

class RangeDialog : public KestDialog {
    Q_OBJECT
public:
    RangeDialog(QWidget *parent, const QString &title);

    KestLineEdit *startField() const { return m_start; }
    KestLineEdit *lengthField() const { return m_length; }

private:
    KestLineEdit *m_start;
    KestLineEdit *m_length;
};
