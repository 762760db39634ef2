// One target in the Targets window: its name (renamed in place), the target's icon or the
// favourite icon, and the "Connected" / "Present" decoration after the name. The item does not
// own its target; the window does.
#pragma once

#include "kit/KestListViewItem.h"

class TargetInterface;

class TargetInterfaceListViewItem : public KestListViewItem {
public:
    // backgroundScan: whether the present count is asked of the target at all.
    TargetInterfaceListViewItem(QTreeWidget *list, QTreeWidgetItem *after, TargetInterface *target,
                                const QString &className, bool backgroundScan);
    ~TargetInterfaceListViewItem() override;

    TargetInterface *target() const { return m_target; }
    const QString &className() const { return m_className; }
    int presentCount() const { return m_presentCount; }
    // Repaints when the count changed; answers whether it did.
    bool setPresentCount(int count);
    bool isFavorite() const { return m_favorite; }
    // A favourite sorts before the others and shows the favourite icon.
    void setFavorite(bool favorite);

    // "Connected", "Present" or "%1 Present" for column 0, index 0; null otherwise.
    QPixmap decorationPixmap(int column, int index) const override;
    // The decoration's text; empty for none.
    QString decorationText() const;

private:
    TargetInterface *m_target;
    QString m_className;
    int m_presentCount = 0;
    bool m_favorite = false;
};
