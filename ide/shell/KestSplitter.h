// The splitters of the dock-site tree. A splitter hides itself once all its panes are hidden,
// so empty dock sites take no room, and keeps its pane sizes in internal settings: per
// perspective (the main window saves and restores them around a switch) or, without the
// per-perspective flag, by itself at every layout request and when destroyed.
#pragma once

#include <QList>
#include <QMap>
#include <QSplitter>

class EnvironmentPropertyValue;

class KestSplitter : public QSplitter {
    Q_OBJECT
public:
    KestSplitter(const QList<double> &proportions, Qt::Orientation orientation, QWidget *parent = nullptr,
                 const QString &name = QString());
    ~KestSplitter() override;

    bool perPerspective() const { return m_perPerspective; }
    void setPerPerspective(bool on) { m_perPerspective = on; }
    QList<double> proportions() const { return m_proportions; }
    // A pane's least share of a layout that nothing was stored for, in pixels (never more than
    // half the extent; the largest other pane gives the room): on a small screen the pane's
    // proportion alone leaves it too little to show what it is for.
    void setLeastShare(int pane, int pixels) { m_leastShares[pane] = pixels; }

    // "Environment/<container>/Splitters/<name>[/<perspective>]", made on first use.
    EnvironmentPropertyValue *sizesSetting(const QString &perspective);
    QString sizesKey(const QString &perspective) const;
    // The stored sizes, or the proportions of the extent when nothing is stored.
    void restoreSizes(const QString &perspective);
    void saveSizes(const QString &perspective);
    // The sizes a stored text gives: decimal parts joined by ","; parts that are not numbers
    // are skipped.
    static QList<int> parseSizes(const QString &text);

signals:
    void allWidgetsHidden();

protected:
    bool event(QEvent *event) override;

private:
    QList<double> m_proportions;
    bool m_perPerspective = true;
    QMap<QString, EnvironmentPropertyValue *> m_settings;
    QMap<int, int> m_leastShares;
};
