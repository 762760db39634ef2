// Picks one entry out of many by typing: a search field above a list that every change of the
// text refills from a match source, with the best entry current and Return to take it. Runs
// as a compact popup under a button or embedded in a dialog.
#pragma once

#include "kit/KestFrame.h"
#include "kit/MatchData.h"

#include <QList>
#include <QString>

#include <memory>

class KestLineEdit;
class KestModelListView;
class MatchListModel;
class QVBoxLayout;
class SearchBox;

// What matches a search text is up to each user of the widget.
class MatchIterator {
public:
    virtual ~MatchIterator() = default;
    // The matching entries in display order; `text` is lower-cased and trimmed.
    virtual QList<MatchData> matches(const QString &text) = 0;
};

class ChoiceNarrowingWidget : public KestFrame {
    Q_OBJECT
public:
    // Takes ownership of the source, which may be null.
    ChoiceNarrowingWidget(MatchIterator *source, QWidget *parent = nullptr, const QString &name = QString(),
                          Qt::WindowFlags flags = {}, bool popup = false);
    ~ChoiceNarrowingWidget() override;

    // Refills the list from the source; without `keepDuplicates`, entries whose text repeats
    // are left out.
    void refill(bool keepDuplicates);
    // The current entry's record, or an empty one.
    MatchData currentMatch() const;
    // The record of the entry in that row, or an empty one.
    MatchData matchAt(int row) const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    int count() const;
    void setMargin(int margin);
    bool isPopup() const { return m_popup; }

    KestLineEdit *searchField() const { return m_searchField; }
    SearchBox *searchBox() const { return m_searchBox; }
    KestModelListView *list() const { return m_list; }
    QString noMatchText() const { return m_noMatchText; }
    // The text the field shows while the list is empty; shown at once when it is.
    void setNoMatchText(const QString &text);

    // A widget above the search field (a strip of places), counted in the popup's height.
    void insertHeader(QWidget *header, int spacing);

protected slots:
    virtual void textChanged();
    void matchActivated(int index);
    // The activated entry's row (-1 when there was none); nothing here.
    virtual void itemClicked(int row);
    // The entry that became current through Tab or Shift+Tab; nothing here.
    virtual void syncItem(int index);
    void listBoxOnItem(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void clearBadge();
    void movePage(int direction);

    KestLineEdit *m_searchField;
    // The rows are a model handed each refill in one go: at every keystroke a chooser may list
    // tens of thousands of entries.
    KestModelListView *m_list;
    MatchListModel *m_model;
    SearchBox *m_searchBox;
    std::unique_ptr<MatchIterator> m_source;
    QVBoxLayout *m_layout;
    bool m_popup;
    QString m_noMatchText;
    QWidget *m_header = nullptr;
    int m_headerSpacing = 0;
};
