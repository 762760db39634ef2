// The IDE's named commands. A command's object name is its identity: under it the command
// registers in the GUI builder's dictionary and finds its texts and keys in kest.xml.
//
// The toolkit's action shows its text() in menus and its iconText() on buttons. A command keeps
// the two texts it was given apart: menuText() (with a "%1" place-holder filled from the text
// argument, and a badge after U+21E5) is the action's text(); text() is its iconText().
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QPointer>

class QToolButton;

class KestAction : public QAction {
    Q_OBJECT
public:
    // Texts and keys loaded by name from the description.
    KestAction(const QIcon &icon, QObject *parent, const QString &name, bool toggle = false);
    KestAction(QObject *parent, const QString &name, bool toggle = false);
    // Texts and keys given.
    KestAction(const QString &text, const QString &menuText, const QKeySequence &accel,
               const QKeySequence &alternate, QObject *parent, const QString &name, bool toggle = false);
    KestAction(const QString &text, const QString &menuText, const QKeySequence &accel, QObject *parent,
               const QString &name, bool toggle = false);
    KestAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &accel,
               const QKeySequence &alternate, QObject *parent, const QString &name, bool toggle = false);
    KestAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &accel,
               QObject *parent, const QString &name, bool toggle = false);
    ~KestAction() override;

    // Reads name.text, .menu, .badge, .tip, .status, .key and .alt in that order.
    void loadTexts(const QString &name);
    // The format with "%1" replaced by the argument after one space, or by nothing when the
    // argument is empty; a format without "%1" unchanged.
    static QString formatText(const QString &format, const QString &argument);
    // A key text in the toolkit's portable form; empty when any key of it is unreadable.
    static QKeySequence keyFromText(const QString &text);

    void setText(const QString &text) { setIconText(text); }
    QString text() const { return iconText(); }
    void setMenuText(const QString &text);
    QString menuText() const { return QAction::text(); }
    QString menuTextFormat() const { return m_menuTextFormat; }
    void setTextArgument(const QString &argument);
    QString textArgument() const { return m_textArgument; }
    void setBadge(const QString &badge);
    QString badge() const { return m_badge; }
    virtual void setToolTip(const QString &tip);
    virtual void setStatusTip(const QString &tip) { QAction::setStatusTip(tip); }
    void setIconSet(const QIcon &icon) { setIcon(icon); }
    QIcon iconSet() const { return icon(); }

    // The accelerator is the first shortcut; the alternate key the second.
    void setAccel(const QKeySequence &key);
    QKeySequence accel() const { return shortcut(); }
    void setAlternateAccel(const QKeySequence &key);
    QKeySequence alternateAccel() const { return m_alternateKey; }

    void setToggleAction(bool toggle) { setCheckable(toggle); }
    bool isToggleAction() const { return isCheckable(); }
    void setOn(bool on);
    bool isOn() const { return isChecked(); }

    // The shift-click alternative of the buttons made afterwards: its activated() is emitted.
    void setContext(QObject *context) { m_context = context; }
    QObject *context() const { return m_context; }
    // A command this one stands for elsewhere (a dock window's focus and show commands name its
    // toggle command), so menus can show the state of the one they belong to.
    void setLinkedObject(QObject *object) { m_linked = object; }
    QObject *linkedObject() const { return m_linked; }
    void setFocusesWindow() { m_focusesWindow = true; }
    bool focusesWindow() const { return m_focusesWindow; }

    // Places the command in a ribbon panel, widget strip, menu bar, popup menu or toolbar.
    virtual bool addTo(QWidget *container);
    // A labelled button in a strip or panel; null when the command was placed some other way.
    QToolButton *createStripButton(QWidget *container, bool big);
    QList<QToolButton *> buttons() const;

    // Every command of the top-level windows that shows a badge (the popup menus draw command
    // items by it).
    static QList<KestAction *> badgeList();

public slots:
    void activate();

signals:
    // The command was carried out (toggle commands report through toggled(bool) only).
    void activated();
    void enableChanged();

protected:
    // Called for every button the command made for itself.
    virtual void addedTo(QWidget *actionWidget, QWidget *container);
    void addButton(QToolButton *button, QWidget *container);
    void connectButton(QToolButton *button);

private slots:
    void toolToggled(bool on);
    void objectDestroyed(QObject *object);

private:
    void init(bool toggle, const QString &name);
    void updateButtons();
    void applyShortcuts(const QKeySequence &accel);

    QPointer<QObject> m_context;
    QPointer<QObject> m_linked;
    QString m_menuTextFormat;
    QString m_textArgument;
    bool m_focusesWindow = false;
    QKeySequence m_alternateKey;
    QList<QPointer<QToolButton>> m_buttons;
    QString m_badge;
};

// A command whose work starts only once no nested event loop (a menu's, a dialog's) runs.
class DeferredKestAction : public KestAction {
    Q_OBJECT
public:
    DeferredKestAction(const QIcon &icon, QObject *parent, const QString &name, bool toggle = false);
    DeferredKestAction(QObject *parent, const QString &name, bool toggle = false);

public slots:
    void onActivated();

signals:
    void deferredActivated();
};
