// Two texts side by side, line n against line n (no alignment by content), the differing
// characters of each differing line in red; the two views scroll together and step through
// the differing lines.
#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class TextView;

class SimpleTextDiffWidget : public QWidget {
    Q_OBJECT
public:
    SimpleTextDiffWidget(const QString &leftCaption, const QString &rightCaption, QWidget *parent = nullptr);

    TextView *leftView() const { return m_left; }
    TextView *rightView() const { return m_right; }
    // Zero-based indices of the lines that differ, ascending; the current one, -1 for none.
    const std::vector<int> &differingLines() const { return m_differing; }
    int currentDifferentLine() const;

    // The display lines of one pair: the texts themselves when equal, else each differing run
    // between red and black codes. True when the pair differs.
    static bool comparePair(const QString &left, const QString &right, QString &leftLine, QString &rightLine);

public slots:
    void append(const QStringList &left, const QStringList &right);
    void locateCurrentDifferentLine();
    void locateNextDifferentLine();
    void locatePreviousDifferentLine();

protected:
    void showEvent(QShowEvent *event) override;

protected slots:
    void setContentsPos(int column, int line);
    void selectionChanged();

private:
    TextView *m_left;
    TextView *m_right;
    int m_lineCount = 0;
    std::vector<int> m_differing;
    size_t m_current = 0; // m_differing.size() is none
    bool m_shown = false;
};
