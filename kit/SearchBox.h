// A framed search field: the kit's line edit with a hint and a badge, and a tool button that
// clears the text (embedded form) or closes the popup that holds the box (compact popup form).
// Choosers, selectors and find bars put it above their lists.
#pragma once

#include "kit/KestFrame.h"

class KestLineEdit;
class QToolButton;

class SearchBox : public KestFrame {
    Q_OBJECT
public:
    enum Mode { Popup = 1, Embedded = 2 };
    // A named box takes its hint from the user-interface text "<name>.description".
    SearchBox(QWidget *parent, const QString &name, int mode);

    KestLineEdit *lineEdit() const { return m_edit; }
    QToolButton *clearButton() const { return m_clear; }
    int mode() const { return m_mode; }
    void setHintText(const QString &text);
    void clearAndFocus();

signals:
    void closeClicked();
    void cancelClicked();
    void badgeClicked();

public slots:
    // Keeps the clear button to texts there is something to clear from (embedded form).
    void textChanged(const QString &text);

private slots:
    void buttonClicked();

private:
    KestLineEdit *m_edit;
    QToolButton *m_clear;
    int m_mode;
};
