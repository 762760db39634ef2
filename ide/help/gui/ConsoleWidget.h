// A line console on the text log: the last line is the input line (prompt + typed text) with
// insert or overwrite typing, a history recalled with Up and Down (kept in a setting when one is
// given) and word completion from an optional source with a popup list. Return hands the line
// to the owner through inputReady; the owner prints its answer and starts the input again.
#pragma once

#include "ide/help/gui/TextLogWidget.h"

#include <QPointer>
#include <QStringList>

#include "kit/KestListBox.h"
class PropertyValue;
class QListWidgetItem;
class QMenu;

// The words a console can complete a prefix to.
class ConsoleCompletionSource {
public:
    virtual ~ConsoleCompletionSource() = default;
    virtual QStringList candidates(const QString &word) = 0;
};

class ConsoleWidget : public TextLogWidget {
    Q_OBJECT
public:
    ConsoleWidget(QWidget *parent = nullptr, PropertyValue *historySetting = nullptr,
                  ConsoleCompletionSource *completion = nullptr);
    ~ConsoleWidget() override;

    void setInput(const QString &text, int cursor);
    void submitInput();
    void insertCharacter(char ch);
    void hidePopup();
    bool historyEmpty() const { return m_history.isEmpty(); }

    bool isInputActive() const { return m_inputActive; }
    QString input() const { return m_input; }
    int inputCursor() const { return m_inputCursor; }
    QString prompt() const { return m_prompt; }
    QStringList history() const { return m_history; }
    bool isOverwrite() const { return m_overwrite; }
    KestListBox *completionPopup() const { return m_popup; }
    void setNewlineAfterInput(bool on) { m_newlineAfterInput = on; }

    void pasteText(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void startInput();
    void startInput(const QString &prompt);
    void lineStart();
    void lineEnd();
    void del();
    void deleteBack();
    void overwriteToggle();
    void addHistoryMenu(QMenu *menu);
    void clear() override;

protected slots:
    void setInputString(const QString &text);
    QString inputString() const { return m_input; }
    void historySelected(int index);
    void completionSelected(const QString &text);

signals:
    void inputReady(const QString &input);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void complete();
    void showPopup(const QStringList &candidates);

    bool m_inputActive = false;
    int m_inputCursor = 0;
    int m_historyIndex = -1;
    QString m_prompt;
    QString m_input;
    QStringList m_history;
    bool m_overwrite = false;
    bool m_newlineAfterInput = true;
    bool m_popupTracking = false;
    QPointer<KestListBox> m_popup;
    ConsoleCompletionSource *m_completion = nullptr;
    int m_wordStart = -1;
    PropertyValue *m_historySetting = nullptr;
};
