// A heads-up window: a floating tool window holding one window group. A window dropped with
// Control held, or over no group, ends up in a new one; it applies perspectives like the main
// window's groups.
#pragma once

#include <QList>
#include <QWidget>

class KestSplitter;
class WindowGroup;

class HUD : public QWidget {
    Q_OBJECT
public:
    // Named "HUD " and a fresh number; starts hidden.
    explicit HUD(QWidget *parent);
    // The group is named after the window with " Middle".
    HUD(QWidget *parent, const QString &name);
    ~HUD() override;

    WindowGroup *group() const { return m_group; }
    KestSplitter *splitter() const { return m_splitter; }
    // The group pulls in its windows for the perspective; the window shows only while the
    // group holds an open window.
    void applyPerspective(const QString &perspective);
    // True when its group hosts an editor or is some dock window's site in the perspective.
    bool isUsedInPerspective(const QString &perspective) const;
    void markRemoved() { m_removed = true; }
    bool isRemoved() const { return m_removed; }

    // The heads-up windows of the main widget, in the order they were made.
    static QList<HUD *> allHUDs(const QWidget *owner);

private:
    void build(const QString &name);

    KestSplitter *m_splitter = nullptr;
    WindowGroup *m_group = nullptr;
    bool m_removed = false;
};
