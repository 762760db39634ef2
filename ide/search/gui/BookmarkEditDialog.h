// The Edit Bookmark dialog: title, location, category, importance, rating, channel, content and
// the two dates of one link. Opened on an entry of a link store it replaces that entry when
// accepted; opened without one the caller reads the edited link back and applies it itself.
#pragma once

#include "kit/KestDialog.h"
#include "project/build/Bookmark.h"

#include <QList>
#include <QPixmap>
#include <QString>

class HistoryManager;
class KestComboBox;
class KestLineEdit;
class QDateTimeEdit;
class QTextEdit;

// One entry of a shared choice list: a picture and a text.
struct ComboChoice {
    QPixmap pixmap;
    QString text;
};

// The shared lists by kind: 2 the importance levels ("Unrated" ... "Highest"), 3 the star
// ratings; any other kind an empty list. The index is the level value.
const QList<ComboChoice> &linkLevelChoices(int kind);
// The importance a link shows: its level value, 3 ("Normal") when it is 0.
int linkImportance(const Bookmark &link);
// The link's creation date; fixed at the current date and time the first time it is asked for.
QDateTime linkCreateDate(Bookmark &link);

class BookmarkEditDialog : public KestDialog {
    Q_OBJECT
public:
    // How a combo box of a choice list shows its entries.
    enum ChoiceForm { PixmapOnly = 0, TextOnly = 1, PixmapAndText = 2 };

    // The link must outlive the dialog; the store may be null.
    BookmarkEditDialog(HistoryManager *store, Bookmark &link, QWidget *parent, const QString &name = QString());

    // A copy of the link with the dialog's values. Importance and rating share the link's one
    // level value: only a combo the user changed writes it (the rating when both changed), and
    // a level outside the lists, which both combos show as "Unrated", becomes 0.
    Bookmark editedLink() const;

    static void fillCombo(KestComboBox *combo, const QList<ComboChoice> &choices, ChoiceForm form);

    KestLineEdit *titleEdit() const { return m_title; }
    KestLineEdit *urlEdit() const { return m_url; }
    KestLineEdit *categoryEdit() const { return m_category; }
    KestLineEdit *channelEdit() const { return m_channel; }
    KestComboBox *importanceCombo() const { return m_importance; }
    KestComboBox *ratingCombo() const { return m_rating; }
    QTextEdit *contentEdit() const { return m_content; }
    QDateTimeEdit *createDateEdit() const { return m_created; }
    QDateTimeEdit *publishedDateEdit() const { return m_published; }

public slots:
    void accept() override;
    void titleTextChanged(const QString &text);

private:
    HistoryManager *m_store;
    Bookmark &m_link;
    int m_initialImportance = 0;
    int m_initialRating = 0;
    KestLineEdit *m_title = nullptr;
    KestLineEdit *m_url = nullptr;
    KestLineEdit *m_category = nullptr;
    KestLineEdit *m_channel = nullptr;
    KestComboBox *m_importance = nullptr;
    KestComboBox *m_rating = nullptr;
    QTextEdit *m_content = nullptr;
    QDateTimeEdit *m_created = nullptr;
    QDateTimeEdit *m_published = nullptr;
};
