// The comparison of two files chosen by the user, a document of the editor area: two file
// fields over the comparison view. Return in one field moves to the other and compares.
#pragma once

#include <QStringList>
#include <QWidget>

class DiffDisplayWidget;
class FileSelectorComboBox;

class DiffDocument : public QWidget {
    Q_OBJECT
public:
    DiffDocument(QWidget *parent = nullptr, const QString &name = QString(), Qt::WindowFlags flags = {});

    FileSelectorComboBox *leftFileField() const { return m_leftFileField; }
    FileSelectorComboBox *rightFileField() const { return m_rightFileField; }
    DiffDisplayWidget *view() const { return m_view; }

    // The lines of a file read as text (line ends translated), split at every newline with
    // empty pieces kept; false when it cannot be opened.
    static bool readLines(const QString &path, QStringList &lines);

public slots:
    void setLeftFileName(const QString &name);
    void setRightFileName(const QString &name);
    void refresh();
    void recompare();
    void nextDifference();
    void prevDifference();
    void viewSideBySide();
    void viewAboveAndBelow();
    void swapFiles();

private slots:
    void focusLeftEdit();
    void focusRightEdit();

signals:
    void note(const QString &text);
    void message(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FileSelectorComboBox *m_leftFileField;
    FileSelectorComboBox *m_rightFileField;
    DiffDisplayWidget *m_view;
};
