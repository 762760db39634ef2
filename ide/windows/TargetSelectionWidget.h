// A compact chooser of one value out of a long grouped list (target devices, enumerations with
// categories): a search box over a list that shows only the choices containing the typed text,
// under group titles that cannot be chosen. A pick emits selected(); in a popup a single click
// picks, elsewhere a double click does.
#pragma once

#include "kit/KestFrame.h"

#include <QIcon>
#include <QMap>
#include <QStringList>
#include <QVector>

class KestListBox;
class KestLineEdit;
class QFrame;
class QListWidgetItem;
class QVBoxLayout;
class SearchBox;

class TargetSelectionWidget : public KestFrame {
    Q_OBJECT
public:
    // `texts` and `groups` are parallel; an empty `groups` puts every text in the unnamed group.
    TargetSelectionWidget(bool framed, bool fitHeight, bool singleClick, const QStringList &texts,
                          const QStringList &groups, QWidget *parent = nullptr, const QString &name = QString(),
                          Qt::WindowFlags flags = {});

    QString currentText() const;
    bool isTitle(int index) const;
    void setCurrentSkippingTitles(int index, int direction);
    void setMargin(int margin);
    QString current() const { return m_current; }

    SearchBox *searchBox() const { return m_searchBox; }
    KestLineEdit *lineEdit() const { return m_lineEdit; }
    KestListBox *list() const { return m_list; }
    static constexpr int maxRows = 20;

public slots:
    // Refills the list from the search text; the first entry containing `preferred` becomes
    // current, else the first choice after a leading title.
    void filterChoices(const QString &preferred);

signals:
    void selected(const QString &text);

protected slots:
    void textChanged();
    void matchActivated(int index);
    void itemClicked(QListWidgetItem *item);
    void itemDoubleClicked(QListWidgetItem *item);
    void syncItem(int index);
    void listBoxOnItem(QListWidgetItem *item);
    void close();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isTitleItem(const QListWidgetItem *item) const;
    void clearBadge();
    void pick(QListWidgetItem *item);

    SearchBox *m_searchBox;
    KestLineEdit *m_lineEdit;
    KestListBox *m_list;
    QVBoxLayout *m_layout;
    QVector<QPair<QString, QString>> m_choices;
    // The choice texts in lower case, made once for every refill.
    QStringList m_lowerTexts;
    QIcon m_icon;
    QMap<QString, QStringList> m_groups;
    QString m_current;
    bool m_fitHeight;
    bool m_singleClick;
    QFrame *m_separator = nullptr;
};
