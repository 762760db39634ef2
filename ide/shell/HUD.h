// A heads-up window: a floating tool window beside the main window holding dock windows in
// three window groups (left, middle, right) of a horizontal splitter. A window dropped with
// Control held, or over no group, ends up in a new one. Each remembers, per perspective, whether
// it is shown there, and its frame rectangle; the list of them comes back at the next start.
// Its settings are internal: "Environment/HUD List" (the brace-form UUIDs of the live ones),
// "Environment/HUD {uuid}/Geometry" and "Environment/HUD {uuid}/Perspectives/<perspective>".
#pragma once

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QUuid>

class EnvironmentPropertyValue;
class KestSplitter;
class WindowGroup;

class HUD : public QFrame {
    Q_OBJECT
public:
    // Named "HUD " and the UUID's brace form; takes the stored geometry and joins the stored list.
    HUD(QWidget *mainWindow, const QUuid &uuid);
    ~HUD() override;

    // A fresh HUD with a random UUID, hidden (so hidden in the current perspective).
    static HUD *newHUD(QWidget *mainWindow);

    QUuid uuid() const { return m_uuid; }
    QString name() const { return objectName(); }
    // The group the docking code moves a dropped window into.
    WindowGroup *group() const { return m_middleGroup; }
    WindowGroup *leftGroup() const { return m_leftGroup; }
    WindowGroup *middleGroup() const { return m_middleGroup; }
    WindowGroup *rightGroup() const { return m_rightGroup; }
    KestSplitter *splitter() const { return m_splitter; }
    EnvironmentPropertyValue *geometrySetting() const { return m_geometrySetting; }

    // The groups pull in their windows for the perspective; the HUD is then shown when its
    // setting for the perspective says so and it holds an open window, hidden otherwise. Writes
    // no setting.
    void applyPerspective(const QString &perspective);
    // "Environment/<name>/Perspectives/<perspective>", made on first use (false by default).
    EnvironmentPropertyValue *perspectiveVisibility(const QString &perspective);
    // True when one of its groups hosts an editor or is some dock window's site in the perspective.
    bool isUsedInPerspective(const QString &perspective) const;
    void markRemoved() { m_removed = true; }
    bool isRemoved() const { return m_removed; }

    // Showing and hiding (other than a perspective being applied) record the state for the
    // main window's current perspective.
    void setVisible(bool visible) override;

    // The heads-up windows of the main widget, in the order they were made.
    static QList<HUD *> allHUDs(const QWidget *owner);
    // "Environment/HUD List" from the main widget's HUDs, leaving out `without`.
    static void saveHUDList(const QWidget *owner, const HUD *without = nullptr);

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Escape makes the main window the active window; other keys go on to the parent.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void storeGeometry();
    QString currentPerspective() const;

    QUuid m_uuid;
    EnvironmentPropertyValue *m_geometrySetting = nullptr;
    KestSplitter *m_splitter = nullptr;
    QMap<QString, QPointer<EnvironmentPropertyValue>> m_perspectiveSettings;
    WindowGroup *m_middleGroup = nullptr;
    WindowGroup *m_leftGroup = nullptr;
    WindowGroup *m_rightGroup = nullptr;
    QPointer<QWidget> m_mainWindow;
    bool m_applying = false;
    bool m_removed = false;
};
