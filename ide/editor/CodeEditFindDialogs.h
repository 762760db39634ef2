// The editor's find and replace dialog and its find-as-you-type bar.
#pragma once

#include "kit/KestDialog.h"
#include "kit/KestFrame.h"

#include <QFrame>

class CodeEdit;
class EnvironmentSettings;
class KestLineEdit;
class QKeyEvent;
class SearchBox;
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

// The find-as-you-type bar over the editor's top-right corner: every keystroke searches again
// from where the bar opened, selects the first match and shows "n of m" in the badge.
// Incremental find is a plain, case-insensitive search: the bar turns the find options off.
class CodeEditFindIncrementalDialog : public KestFrame {
    Q_OBJECT
public:
    CodeEditFindIncrementalDialog(CodeEdit *editor, EnvironmentSettings *settings, QWidget *parent,
                                  const QString &name = QStringLiteral("incremental-find"), Qt::WindowFlags flags = {});

    void setText(const QString &text);
    void find(const QString &text, bool backwards);

    SearchBox *searchBox() const { return box_; }
    KestLineEdit *lineEdit() const;
    int matchCount() const { return matchCount_; }

public slots:
    void findNext();
    void findPrev();
    void textChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // True when the key was one of the bar's own.
    bool handleKey(QKeyEvent *event);
    void recordText();
    void showCount(const QString &text);
    void returnToStart();

    CodeEdit *editor_ = nullptr;
    EnvironmentSettings *settings_ = nullptr;
    SearchBox *box_ = nullptr;
    // Where searches begin: the caret when the bar opened, moved by the next and previous keys.
    int startLine_ = 0;
    int startColumn_ = 0;
    int matchCount_ = 0;
    bool stepped_ = false;
    int altState_ = 0; // 1 Alt pressed alone, 2 a key typed with Alt held
};
