// Stand-ins for the search subsystem's find dialog and incremental-find box, with the signals
// and the selection-only option the editor serves; the search windows replace them later.
#pragma once

#include <QDialog>
#include <QFrame>

class CodeEdit;
class QCheckBox;
class QLabel;
class QLineEdit;

class CodeEditFindDialog : public QDialog {
    Q_OBJECT
public:
    // mode 0 find, 1 replace.
    CodeEditFindDialog(CodeEdit *editor, int mode, const QString &name = QStringLiteral("find-dialog"));

    bool selectionOnly() const;
    void setSelectionOnly(bool on);
    QLineEdit *findEdit() const { return findEdit_; }
    QLineEdit *replaceEdit() const { return replaceEdit_; }

signals:
    void findNext();
    void findPrev();
    void replace();
    void markAll();
    void replaceAll();

private:
    // The dialog's texts and options become the environment's find options first.
    void storeOptions();

    QLineEdit *findEdit_ = nullptr;
    QLineEdit *replaceEdit_ = nullptr;
    QCheckBox *matchCase_ = nullptr;
    QCheckBox *wholeWord_ = nullptr;
    QCheckBox *regExp_ = nullptr;
    QCheckBox *selectionOnly_ = nullptr;
};

class CodeEditFindIncrementalDialog : public QFrame {
    Q_OBJECT
public:
    explicit CodeEditFindIncrementalDialog(CodeEdit *editor);

    QLineEdit *lineEdit() const { return edit_; }
    QLabel *countLabel() const { return count_; }

private:
    QLineEdit *edit_ = nullptr;
    QLabel *count_ = nullptr;
};
