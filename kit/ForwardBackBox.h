// A small framed text field with back and forward buttons, as the trace window uses to step
// through its search hits.
#pragma once

#include <QFrame>

class KestLineEdit;
class KestToolButton;
class QHBoxLayout;

class ForwardBackBox : public QFrame {
    Q_OBJECT
public:
    // When named, the field's hint is the user-interface text "<name up to ':'>.description".
    explicit ForwardBackBox(QWidget *parent = nullptr, const QString &name = QString());

    KestLineEdit *lineEdit() const { return m_lineEdit; }
    KestToolButton *forwardButton() const { return m_forward; }
    KestToolButton *backButton() const { return m_back; }

public slots:
    void clearAndFocus();

signals:
    void forwardClicked();
    void backClicked();
    void badgeClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KestLineEdit *m_lineEdit;
    KestToolButton *m_forward;
    KestToolButton *m_back;
    QHBoxLayout *m_layout;
};
