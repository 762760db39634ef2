// The editor's find and replace dialog and its find-as-you-type bar.
#pragma once

#include "kit/KestDialog.h"

#include <QFrame>

class CodeEdit;
class EnvironmentSettings;
class FindStringComboBox;
class ReplaceStringComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The editor's modal find and replace dialog. It never searches: it records the texts in the
// search histories, where the editor takes them from, and emits one signal per button.
class CodeEditFindDialog : public KestDialog {
    Q_OBJECT
public:
    CodeEditFindDialog(CodeEdit *editor, bool replaceMode, EnvironmentSettings *settings, QWidget *parent,
                       const QString &name = QStringLiteral("find-dialog"), bool modal = true,
                       Qt::WindowFlags flags = {});

    // The "Replace in selection" box exists (replace over a selection of several lines) and is on.
    bool replaceInSelection() const;
    void focusFindField();

    FindStringComboBox *findField() const { return find_; }
    ReplaceStringComboBox *replaceField() const { return replace_; }
    QCheckBox *selectionBox() const { return selection_; }

public slots:
    void update();
    void searchStringChanged(const QString &text);
    void updateButtons();
    void findNextClicked();
    void findPrevClicked();
    void replaceClicked();
    void replaceAllClicked();
    void markAllClicked();
    void modeChanged();
    void appendHistory();
    void toggleExtension() override;

signals:
    void findNext();
    void findPrev();
    void replace();
    void replaceAll();
    void markAll();

private:
    void updateOptionsHeader();

    CodeEdit *editor_ = nullptr;
    EnvironmentSettings *settings_ = nullptr;
    bool replaceMode_ = false;
    bool selectionMode_ = false;
    FindStringComboBox *find_ = nullptr;
    ReplaceStringComboBox *replace_ = nullptr;
    QPushButton *prev_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *replaceButton_ = nullptr;
    QPushButton *replaceAll_ = nullptr;
    QPushButton *markAll_ = nullptr;
    QCheckBox *selection_ = nullptr;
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
