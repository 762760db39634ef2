// Two small text widgets: TextBlock lays out one rich text with a left indent and wraps it to
// the width its layout gives it; QPathListEdit edits a list of paths, one a line, under an
// optional label.
#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QTextDocument;
class QTextEdit;

class TextBlock : public QWidget {
    Q_OBJECT
public:
    TextBlock(const QString &text, QWidget *parent = nullptr);
    TextBlock(int indent, const QString &text, QWidget *parent = nullptr);
    ~TextBlock() override;

    int indent() const { return m_indent; }
    QTextDocument *document() const { return m_document.get(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<QTextDocument> m_document;
    int m_indent = 0;
};

class QPathListEdit : public QWidget {
    Q_OBJECT
public:
    explicit QPathListEdit(QWidget *parent = nullptr);

    // The lines of the editor, empty ones left out.
    QStringList paths() const;
    void setPaths(const QStringList &paths);
    void setLabel(const QString &text);

    QLabel *label() const { return m_label; }
    QTextEdit *editor() const { return m_editor; }

private:
    QLabel *m_label;
    QTextEdit *m_editor;
};
