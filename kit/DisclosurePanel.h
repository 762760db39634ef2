// A title line with a small chevron button that reveals or conceals other widgets, and a
// panel that holds such a line above a content frame (dialog extensions, find options).
#pragma once

#include "kit/KestFrame.h"

#include <QIcon>
#include <QList>
#include <QPointer>

class GradientWidget;
class QShortcut;
class QToolButton;
class QVBoxLayout;
class TitleLabel;

class DisclosureWidget : public QWidget {
    Q_OBJECT
public:
    // labelFirst 1: the label, then the button; 0: the button, then the label.
    DisclosureWidget(int labelFirst, const QString &text, QWidget *parent = nullptr,
                     const QString &name = QString(), double scale = 1.0);
    explicit DisclosureWidget(QWidget *parent = nullptr, const QString &name = QString(), double scale = 1.0);

    bool isConcealed() const { return m_concealed; }
    // Shown while revealed and hidden while concealed; null and repeated widgets are ignored.
    void manage(QWidget *widget);
    // false: the button shows only while the mouse is over the line.
    void setButtonAlwaysShown(bool shown);
    bool buttonAlwaysShown() const { return m_buttonAlwaysShown; }
    TitleLabel *titleLabel() const { return m_label; }
    QToolButton *toggleButton() const { return m_button; }
    QString text() const { return m_text; }
    // The button's pictures while revealed and while concealed; the state stays.
    void setIcons(const QIcon &revealed, const QIcon &concealed);

public slots:
    virtual void setConcealed(bool concealed);
    virtual void reveal();
    virtual void conceal();
    virtual void setText(const QString &text);
    virtual void setConcealTooltip(const QString &tip);
    virtual void setRevealTooltip(const QString &tip);

signals:
    void revealed();
    void concealed();

private slots:
    void toggle();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void build(int labelFirst, double scale);
    void updateToolTip();
    bool pointerOverLine() const;

    TitleLabel *m_label = nullptr;
    QToolButton *m_button = nullptr;
    QList<QPointer<QWidget>> m_managed;
    QString m_concealTip;
    QString m_revealTip;
    QShortcut *m_accelerator = nullptr;
    bool m_concealed = true;
    bool m_buttonAlwaysShown = false;
    int m_labelFirst = 1;
    QIcon m_revealedIcon;
    QIcon m_concealedIcon;
    QString m_text;
};

class DisclosurePanel : public KestFrame {
    Q_OBJECT
public:
    DisclosurePanel(const QString &text, QWidget *parent = nullptr, const QString &name = QString(), double scale = 1.0);
    DisclosurePanel(int labelFirst, const QString &text, QWidget *parent = nullptr, const QString &name = QString(),
                    double scale = 1.0);

    DisclosureWidget *disclosureWidget() const { return m_disclosure; }
    QFrame *contentFrame() const { return m_content; }
    QVBoxLayout *contentLayout() const { return m_contentLayout; }
    GradientWidget *gradientStrip() const { return m_strip; }

    // The background role for the panel, its title line and its content frame together.
    void setBackgroundMode(QPalette::ColorRole role, bool fill = true);
    // A plain box (Box | Plain) gets one pixel of margin inside it.
    void setFrameStyle(int style);

public slots:
    void reveal();
    void conceal();

private:
    void build(int labelFirst, const QString &text, double scale);

    DisclosureWidget *m_disclosure = nullptr;
    QFrame *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    GradientWidget *m_strip = nullptr;
    QLayout *m_outer = nullptr;
};
