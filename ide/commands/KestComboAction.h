// A command shown as combo boxes, one per strip or toolbar it is added to, all kept identical.
// A hidden master box holds the items, current item, hint and empty text that new boxes copy.
#pragma once

#include "ide/commands/KestAction.h"

class KestComboBox;
class KestLinearGradient;

class KestComboAction : public KestAction {
    Q_OBJECT
public:
    KestComboAction(const QString &text, const QString &menuText, const QKeySequence &accel, QObject *parent,
                    const QString &name);
    KestComboAction(QObject *parent, const QString &name);
    ~KestComboAction() override;

    KestComboBox *createCombo(QWidget *parent, const QString &name);
    // Only strips and toolbars take a box; false elsewhere.
    bool addTo(QWidget *container) override;
    void setToolTip(const QString &tip) override;

    virtual void clear();
    virtual void insertItem(const QString &text);
    virtual void setCurrentItem(int index);
    int count() const;
    int currentItem() const;
    void setEmptyText(const QString &text);
    void setEmptyText(const QString &text, const KestLinearGradient &look);
    void setDescription(const QString &text);
    void setStretch(int stretch) { m_stretch = stretch; }
    int stretch() const { return m_stretch; }
    void setComboWidth(int width) { m_comboWidth = width; }
    int comboWidth() const { return m_comboWidth; }
    void setVisible(bool visible);
    KestComboBox *master() const { return m_master; }
    // Every live box, the master first.
    QList<KestComboBox *> combos() const;

signals:
    void activated(int index);

private slots:
    void comboDestroyed();

private:
    void init();

    QList<QPointer<KestComboBox>> m_combos;
    KestComboBox *m_master = nullptr;
    int m_stretch = 100;
    int m_comboWidth = 220;
};
