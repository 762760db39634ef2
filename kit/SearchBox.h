// A framed search field: the kit's line edit with a hint and a badge, and one small tool button
// whose role the button mode chooses (none, close, clear or cancel). Bound to a target list, it
// passes the list's navigation keys on while the typing stays in the field.
#pragma once

#include "kit/KestFrame.h"

class KestLineEdit;
class KestLinearGradient;
class QToolButton;

class SearchBox : public KestFrame {
    Q_OBJECT
public:
    enum ButtonMode { NoButton = 0, CloseButton = 1, ClearButton = 2, CancelButton = 3 };
    // The popup form closes what holds it; the embedded form clears its text.
    enum Mode { Popup = CloseButton, Embedded = ClearButton };
    enum EscapeMode { EscapeIgnored = 0, EscapeClears = 1, EscapeCloses = 2, EscapeClearsThenCloses = 3 };
    // A named box takes its hint from the user-interface text "<name up to ':'>.description".
    SearchBox(QWidget *parent, const QString &name, int buttonMode);

    KestLineEdit *lineEdit() const { return m_edit; }
    QToolButton *clearButton() const { return m_clear; }
    int mode() const { return m_buttonMode; }
    int buttonMode() const { return m_buttonMode; }
    int escapeMode() const { return m_escapeMode; }
    QWidget *targetList() const { return m_targetList; }

    void setButtonMode(int mode);
    void setMode(int escapeMode) { m_escapeMode = escapeMode; }
    // Up, Down, Page Up and Page Down typed in the field go to the list; Return and Enter too
    // when `forwardReturn`.
    void setTargetList(QWidget *list, bool forwardReturn = false);
    void setHintText(const QString &text);
    void setBadgeText(const QString &text);
    void setBadge(const QString &text, const KestLinearGradient &gradient);

public slots:
    void clearAndFocus();
    // A clear button shows only while there is text to clear; a close or cancel button always.
    void textChanged(const QString &text);

signals:
    void closeClicked();
    void cancelClicked();
    void badgeClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KestLineEdit *m_edit;
    QToolButton *m_clear;
    int m_buttonMode = ClearButton;
    int m_escapeMode = EscapeIgnored;
    QWidget *m_targetList = nullptr;
    bool m_forwardReturn = false;
};
