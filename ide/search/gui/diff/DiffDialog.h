// The modal comparison of two line lists given by its caller ("File Difference"): the two
// titles over the comparison view, and buttons that step between the differences.
#pragma once

#include "kit/KestDialog.h"

#include <QStringList>

class DiffDisplayWidget;
class QLabel;

class DiffDialog : public KestDialog {
    Q_OBJECT
public:
    // Compares at once; the caller runs it with exec() and deletes it.
    DiffDialog(QWidget *parent, const QString &leftTitle, const QString &rightTitle, const QStringList &leftLines,
               const QStringList &rightLines, const QString &heading);

    DiffDisplayWidget *view() const { return m_view; }
    QLabel *leftTitleLabel() const { return m_leftTitle; }
    QLabel *rightTitleLabel() const { return m_rightTitle; }

    // The dialog over the parent, run to its end.
    static void run(QWidget *parent, const QString &leftTitle, const QString &rightTitle,
                    const QStringList &leftLines, const QStringList &rightLines, const QString &heading);

private:
    QLabel *m_leftTitle;
    QLabel *m_rightTitle;
    DiffDisplayWidget *m_view;
};
