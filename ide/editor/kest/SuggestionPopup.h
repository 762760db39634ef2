// The popup of the IDE editor's suggestions: a signature row with previous/next buttons, up to
// three diagnostics and the list of completions. It never takes the focus; the editor keeps it
// and calls the navigation slots for its keys.
#pragma once

#include "ide/editor/kest/assist/SuggestionSet.h"
#include "kit/KestFrame.h"
#include "kit/KestListBox.h"

#include <QList>
#include <QPointer>

class CodeEdit;
class KestToolButton;
class QListWidgetItem;
class TextIconLabel;

// The kind icons of the list, drawn once per run (16 x 16).
const QPixmap &suggestionIcon(SuggestionIcon icon);
// The icon of a diagnostic kind: note, warning, error (fatal errors too); null for other kinds.
QPixmap diagnosticKindIcon(int kind, int size);

// Watches an editor for one of its popups (a child of the popup, so it goes with it): releasing
// Control makes the popup opaque again; with closeOnLeave a mouse press in the editor or the
// editor losing the focus closes the popup.
class PopupEditorWatch : public QObject {
    Q_OBJECT
public:
    PopupEditorWatch(QWidget *popup, QWidget *editor, bool closeOnLeave);
    ~PopupEditorWatch() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *popup_;
    QPointer<QWidget> editor_;
    bool closeOnLeave_;
};

// One entry of the suggestions list: the kind icon, two blanks and the label.
class SuggestionBoxText : public KestListBoxItem {
public:
    SuggestionBoxText(QListWidget *list, const CollatedSuggestion &item);
    const CollatedSuggestion &item() const { return item_; }

    int height(const QListWidget *list) const override;
    int width(const QListWidget *list) const override;
    void paint(QPainter *painter, const QListWidget *list, int rowHeight) const override;

private:
    CollatedSuggestion item_;
};

class SuggestionPopup : public KestFrame {
    Q_OBJECT

public:
    static constexpr int MaximumDiagnostics = 3;
    static constexpr int VisibleSuggestionRows = 9;
    static constexpr int VisibleDiagnosticRows = 10;

    explicit SuggestionPopup(CodeEdit *editor);

    void addDiagnostic(const Bookmark &diagnostic);
    void addSuggestion(const CollatedSuggestion &item);
    void setSignatures(const QList<SignatureCandidate> &signatures);
    void showSignature(int index);
    int signatureIndex() const { return signatureIndex_; }
    const QList<Bookmark> &diagnostics() const { return diagnostics_; }
    // Shows the parts the content asks for and sizes the lists to their rows.
    void arrange();

    KestListBox *completionList() const { return suggestions_; }
    KestListBox *diagnosticsList() const { return diagnosticsList_; }
    TextIconLabel *signatureLabel() const { return signatureLabel_; }
    QWidget *signatureRow() const { return signatureRow_; }
    KestToolButton *previousSignatureButton() const { return previousButton_; }
    KestToolButton *nextSignatureButton() const { return nextButton_; }
    // The selected suggestion of a visible list; null when none is selected.
    const SuggestionBoxText *selectedSuggestion() const;
    // A visible list has a selected entry.
    bool hasSelection() const;

public slots:
    void cursorDown();
    void cursorUp();
    void pageDown();
    void pageUp();
    void home();
    void end();
    void nextPrototype();
    void prevPrototype();
    void diagnosticSelected(int row);
    void suggestionDoubleClicked(QListWidgetItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void step(bool down);
    void edge(bool first);
    bool listShown(const KestListBox *list) const;
    static void select(KestListBox *list, int row);

    QPointer<CodeEdit> editor_;
    QWidget *signatureRow_ = nullptr;
    TextIconLabel *signatureLabel_ = nullptr;
    KestToolButton *previousButton_ = nullptr;
    KestToolButton *nextButton_ = nullptr;
    QWidget *diagnosticsSeparator_ = nullptr;
    KestListBox *diagnosticsList_ = nullptr;
    QWidget *suggestionsSeparator_ = nullptr;
    KestListBox *suggestions_ = nullptr;
    QList<SignatureCandidate> signatures_;
    QList<Bookmark> diagnostics_;
    int signatureIndex_ = 0;
};
