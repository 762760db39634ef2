// The kit's buttons: gradient-faced tool buttons with a modified-click signal, hyperlink-like
// buttons that can be dragged as bookmarks, and the ribbon's panels.
#pragma once

#include "kit/KestLinearGradient.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QMenu;

class KestToolButton : public QToolButton {
    Q_OBJECT
public:
    KestToolButton(const KestLinearGradient &normal, const KestLinearGradient &other,
                   const QString &text, QWidget *parent);
    KestToolButton(const KestLinearGradient &normal, const KestLinearGradient &other,
                   const QString &text, QWidget *parent, const QFont &font);
    explicit KestToolButton(QWidget *parent = nullptr, const QString &name = QString());

    // Renders each look with the text into its icon picture when the looks changed.
    void rebuildLooks();
    void updateIcon() { rebuildLooks(); }
    void setTextLabel(const QString &text);
    // Each setter keeps a look equal to the one given; otherwise it takes it, marks the looks
    // changed and repaints, and leaves the rebuild to rebuildLooks.
    void setNormalLook(const KestLinearGradient &look);
    void setActiveLook(const KestLinearGradient &look);
    void setOnLook(const KestLinearGradient &look);
    void setActiveOnLook(const KestLinearGradient &look);
    bool looksDirty() const { return m_iconDirty; }
    const KestLinearGradient &look(int which) const;
    // All four looks and the text, rebuilt once when they changed.
    void setLooks(const KestLinearGradient &normal, const KestLinearGradient &on, const KestLinearGradient &hover,
                  const KestLinearGradient &hoverOn, const QString &text);
    void setLooks(const KestLinearGradient &normal, const KestLinearGradient &other, const QString &text);
    // New faces for the same text (a modified document's button takes other colours).
    void setLooks(const KestLinearGradient &normal, const KestLinearGradient &other);
    int normalLook() const { return m_normal.fillId(); }
    int otherLook() const { return m_hover.fillId(); }
    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }

signals:
    void shiftClicked();

public slots:
    void openPopup();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void initLooks(const KestLinearGradient &normal, const KestLinearGradient &other, const QString &text);

    bool m_modifierPressHit = false;
    bool m_iconDirty = false;
    QMenu *m_contextMenu = nullptr;
    KestLinearGradient m_normal, m_hover, m_on, m_onHover;
};

class InstallButton : public KestToolButton {
public:
    InstallButton(const QString &text, QWidget *parent, const QString &item);
    QString item() const { return m_item; }

private:
    QString m_item;
};

// A button drawn as a hyperlink. The link is a location text (a file, a URL); dragging the
// button further than the start-drag distance drags it as a bookmark.
class LinkButton : public QToolButton {
    Q_OBJECT
public:
    LinkButton(QWidget *parent, const QString &text, const QString &link, double fontScale = 1.0);
    LinkButton(QWidget *parent, const QString &text, const QObject *receiver, const char *slot,
               const QPixmap &icon, double fontScale = 1.0);

    void setNoUnderline(bool noUnderline);
    // The picture before the text (a null picture: none); the button's size follows it.
    void setPixmap(const QPixmap &pixmap);
    const QPixmap &pixmap() const { return m_icon; }
    void setTrailingPixmap(const QPixmap &pixmap);
    QString link() const { return m_link; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

    static const char *bookmarkMimeType();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // Drags the link as a bookmark; runs its own event loop until the drop.
    virtual void startBookmarkDrag();
    // The plain variant: no icon, the text over the whole button.
    struct Plain {};
    LinkButton(Plain, QWidget *parent, const QString &text, const QString &second, double fontScale);
    bool m_plain = false;

private:
    void init(double fontScale);

    QString m_text;
    QString m_second;
    QPixmap m_icon;
    QPixmap m_trailing;
    bool m_noUnderline = false;
    QString m_link;
    QPoint m_pressPosition;
};

// A link button without icon whose text fills the button; the second text is its owner's.
class PlainLinkButton : public LinkButton {
public:
    PlainLinkButton(QWidget *parent, const QString &text, const QString &second, double fontScale = 1.0);
    QString secondText() const { return m_secondText; }

private:
    QString m_secondText;
};

// A tool button that shows only its centred text; the index is its owner's.
class TextToolButton : public QToolButton {
public:
    TextToolButton(const QString &text, QWidget *parent, const QString &name = QString());
    int index = 0;
};

// A button with a three-state picture at the right of its text.
class CheckSlider : public QToolButton {
public:
    CheckSlider(const QString &text, QWidget *parent, const QString &name = QString());
    void setState(int state) { m_state = state; update(); }
    int state() const { return m_state; }
    QSize sizeHint() const override;
    static QPixmap stateImage(int state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_state = 0;
};

// The ribbon: a row of framed panels, packed to the left.
class FluentRibbon : public QWidget {
public:
    explicit FluentRibbon(QWidget *parent = nullptr, const QString &name = QString());
    void addPanel(class FluentPanel *panel);
    void finish();

private:
    QHBoxLayout *m_layout;
};

class FluentPanelLabel : public QLabel {
public:
    FluentPanelLabel(const QString &text, QWidget *parent, const QString &name = QString());
};

class FluentPanel : public QFrame {
public:
    FluentPanel(const QString &caption, FluentRibbon *ribbon);
    QHBoxLayout *buttonRow() const { return m_buttonRow; }
    // The colour of the panel's frame; a repaint is scheduled.
    void setFrameColor(const QColor &color) { m_frameColor = color; update(); }
    QColor frameColor() const { return m_frameColor; }
    FluentPanelLabel *label() const { return m_label; }
    // Buttons go into columns of the button row; a column may hold rows. A new column does not
    // end the current row: buttons keep going into it until a new row begins.
    void beginStack();
    // A new row in the current column (a column is begun first when there is none).
    void beginGroup();
    // Into the current row, else the current column (aligned left); a column is begun first.
    void addButton(QWidget *button);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QBoxLayout *m_layout;
    QHBoxLayout *m_buttonRow;
    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_row = nullptr;
    FluentPanelLabel *m_label;
    QColor m_frameColor;
};

class FluentToolButton : public KestToolButton {
public:
    explicit FluentToolButton(QWidget *parent, const QString &name = QString());
};
