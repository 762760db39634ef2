// The comparison of two line lists in two aligned read-only panes: every line with its number,
// deleted lines blue, inserted green, changed lines with their changed characters marked, and
// filler rows so that equal lines face each other; a legend and a summary below, stepping
// from difference to difference and scrolling both panes together.
#pragma once

#include "ide/help/gui/TextLogWidget.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class DiffDisplayWidget;
class DiffEngine;
class QLabel;

class DiffTextView : public TextLogWidget {
    Q_OBJECT
public:
    // `keepSlot` is the owner's keep slot of this side, as SLOT() writes it.
    DiffTextView(DiffDisplayWidget *owner, const char *keepSlot, const QString &name = QString());

    const QColor &selectionBackground() const override;
    // The current difference stays visible while the pane has no focus.
    bool isSelectionShown() const override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    DiffDisplayWidget *m_owner;
    const char *m_keepSlot;
};

class DiffDisplayWidget : public QWidget {
    Q_OBJECT
    // For scripts and the step driver: the difference located, and how many there are.
    Q_PROPERTY(int currentDifference READ currentDifference)
    Q_PROPERTY(int differenceCount READ differenceCount)
public:
    static constexpr int lineNumberWidth = 4;

    DiffDisplayWidget(QWidget *parent = nullptr, const QString &name = QString(), Qt::WindowFlags flags = {},
                      bool middle = false);
    ~DiffDisplayWidget() override;

    void compare(const QStringList &left, const QStringList &right);

    DiffTextView *leftView() const { return m_leftView; }
    DiffTextView *rightView() const { return m_rightView; }
    DiffTextView *middleView() const { return m_middleView; }
    QLabel *summaryLabel() const { return m_summaryLabel; }
    // Display rows (first, end) of each difference, the same in both panes.
    const std::vector<std::pair<int, int>> &differences() const { return m_differences; }
    const std::vector<QColor> &differenceColours() const { return m_differenceColours; }
    int currentDifference() const { return m_currentDifference; }
    int differenceCount() const { return int(m_differences.size()); }
    const QStringList &leftLines() const { return m_leftLines; }
    const QStringList &rightLines() const { return m_rightLines; }

    // The row text of a line: its number right-aligned with a blank in front, the colour
    // style, the text with its escape characters made harmless, and the colour reset.
    static QString diffLine(int lineNumber, int style, const QString &text);
    // The escape characters of a compared text shown as the control picture, so that a text
    // cannot select colours of its own.
    static QString neutralised(const QString &text);

signals:
    void note(const QString &text);
    void message(const QString &text);

public slots:
    void locateDifference();
    void nextDifference();
    void prevDifference();
    void keepLeftChange();
    void keepRightChange();
    void viewSideBySide();
    void viewAboveAndBelow();

protected slots:
    void setContentsPos(int column, int line);
    void selectionChanged();

private:
    void addDiffLine(DiffTextView *view, int lineNumber, int style, const QString &text);
    void addFillers(DiffTextView *view, int count);
    void showChangedPair(int leftNumber, const QString &leftText, int rightNumber, const QString &rightText);
    void layOut(bool sideBySide);

    std::unique_ptr<DiffEngine> m_engine;
    DiffTextView *m_leftView = nullptr;
    DiffTextView *m_middleView = nullptr;
    DiffTextView *m_rightView = nullptr;
    QStringList m_leftLines;
    QStringList m_rightLines;
    std::vector<std::pair<int, int>> m_differences;
    std::vector<QColor> m_differenceColours;
    int m_currentDifference = 0;
    QLabel *m_deletedLabel = nullptr;
    QLabel *m_changedLabel = nullptr;
    QLabel *m_insertedLabel = nullptr;
    QLabel *m_summaryLabel = nullptr;
};
