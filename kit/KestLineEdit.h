// The kit's single-line entry and drop-down list: a grey hint while empty, a badge at the
// right end, a progress fill behind the hint and click-to-select-all.
#pragma once

#include "kit/KestLinearGradient.h"

#include <QComboBox>
#include <QLineEdit>

class KestLineEdit : public QLineEdit {
    Q_OBJECT
    // What the badge says now ("2 of 5"), for the step files that drive the IDE.
    Q_PROPERTY(QString badge READ badge)
public:
    explicit KestLineEdit(QWidget *parent = nullptr, const QString &name = QString());

    void setDescription(const QString &text);
    QString description() const { return m_description; }
    void setBadge(const QString &text);
    void setBadge(const QString &text, const KestLinearGradient &gradient);
    QString badge() const { return m_badge; }
    void setProgress(double fraction);
    double progress() const { return m_progress; }
    virtual void setShowDescriptionWhenFocused(bool show);
    virtual void setShowBadgeWhenFocused(bool show);
    virtual void setCharacterWidth(int count) { m_characterWidth = count; }
    void setBadgeClickable(bool clickable) { m_badgeClickable = clickable; }
    void setPrompt(const QString &text);

    QRect badgeRect() const;
    // Whether the hint is drawn now (empty text, a description, focus rules).
    bool hintShown() const;
    QSize sizeHint() const override;

signals:
    void badgeClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect hintRect() const;
    bool badgeAllowed() const;

    QString m_description;
    QString m_badge;
    QString m_prompt;
    bool m_showDescriptionWhenFocused = true;
    bool m_showBadgeWhenFocused = true;
    bool m_swallowNextClick = false;
    bool m_badgeHovered = false;
    int m_characterWidth = 17;
    KestLinearGradient m_badgeGradient;
    KestLinearGradient m_badgeHoverGradient;
    bool m_badgeClickable = false;
    double m_progress = 0;
};

class KestComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit KestComboBox(QWidget *parent = nullptr, const QString &name = QString());
    KestComboBox(bool editable, QWidget *parent = nullptr, const QString &name = QString());

    void setDescription(const QString &text);
    QString description() const { return m_description; }
    void setEmptyText(const QString &text);
    void setEmptyText(const QString &text, const KestLinearGradient &gradient);
    QString emptyText() const { return m_emptyText; }
    KestLinearGradient emptyTextLook() const { return m_emptyGradient; }
    virtual void setShowDescriptionWhenFocused(bool show);
    bool arrowHovered() const { return m_arrowHovered; }
    KestLineEdit *editor() const { return m_editor; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void init(const QString &name);

    bool m_arrowHovered = false;
    KestLineEdit *m_editor = nullptr;
    QString m_description;
    QString m_emptyText;
    KestLinearGradient m_emptyGradient;
};
