#include "ide/search/gui/BookmarkEditDialog.h"

#include "core/Formatting.h"
#include "ide/downloads/HistoryManager.h"
#include "kit/KestLineEdit.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QTextEdit>

#include <cmath>

namespace {

// A rating picture: `stars` gold stars of five, the rest as grey outlines; none for unrated.
QPixmap ratingPixmap(int stars)
{
    QPixmap picture(80, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int n = 0; n < 5; ++n) {
        QPolygonF star;
        for (int corner = 0; corner < 10; ++corner) {
            const double radius = corner % 2 ? 3.0 : 7.0;
            const double angle = -M_PI / 2 + corner * M_PI / 5;
            star << QPointF(8 + 16 * n + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
        }
        const bool filled = n < stars;
        painter.setPen(filled ? QColor(176, 128, 0) : QColor(176, 176, 176));
        painter.setBrush(filled ? QColor(255, 200, 40) : Qt::NoBrush);
        painter.drawPolygon(star);
    }
    return picture;
}

QList<ComboChoice> buildChoices(int kind)
{
    QList<ComboChoice> choices;
    if (kind == 2) {
        for (const char *text : {"Unrated", "Lowest", "Low", "Normal", "High", "Highest"})
            choices.append({QPixmap(), QString::fromLatin1(text)});
    } else if (kind == 3) {
        const char *texts[] = {"Unrated", "1 Star", "2 Stars", "3 Stars", "4 Stars", "5 Stars"};
        for (int n = 0; n <= 5; ++n)
            choices.append({ratingPixmap(n), QString::fromLatin1(texts[n])});
    }
    return choices;
}

// The combo index a level shows: the level inside the list, else the first entry.
int choiceIndex(int level) { return level >= 0 && level <= 5 ? level : 0; }

QLabel *rowLabel(const QString &text, QWidget *parent, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment);
    return label;
}

} // namespace

const QList<ComboChoice> &linkLevelChoices(int kind)
{
    static const QList<ComboChoice> none;
    if (kind == 2) {
        static const QList<ComboChoice> importance = buildChoices(2);
        return importance;
    }
    if (kind == 3) {
        static const QList<ComboChoice> rating = buildChoices(3);
        return rating;
    }
    return none;
}

int linkImportance(const Bookmark &link) { return link.importance == 0 ? 3 : link.importance; }

QDateTime linkCreateDate(Bookmark &link)
{
    if (!link.auxiliaryDate.isValid())
        link.setField(23, QDateTime::currentDateTime());
    return link.auxiliaryDate;
}

void BookmarkEditDialog::fillCombo(KestComboBox *combo, const QList<ComboChoice> &choices, ChoiceForm form)
{
    for (const ComboChoice &choice : choices) {
        if (form == PixmapOnly)
            combo->addItem(QIcon(choice.pixmap), QString());
        else if (form == TextOnly)
            combo->addItem(choice.text);
        else
            combo->addItem(QIcon(choice.pixmap), choice.text);
    }
    if (form == PixmapOnly && !choices.isEmpty())
        combo->setIconSize(choices.front().pixmap.size());
}

BookmarkEditDialog::BookmarkEditDialog(HistoryManager *store, Bookmark &link, QWidget *parent, const QString &name)
    : KestDialog(parent, name, true), m_store(store), m_link(link)
{
    setWindowTitle(QStringLiteral("Edit Bookmark"));
    setTitle(link.title().trimmed());

    auto *grid = new QGridLayout(mainFrame());
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(10);
    QWidget *frame = mainFrame();

    auto lineRow = [&](int row, const QString &label, const QString &object, const QString &hint,
                       const QString &value) {
        auto *edit = new KestLineEdit(frame, object);
        edit->setDescription(hint);
        edit->setText(value);
        grid->addWidget(rowLabel(label, frame), row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    m_title = lineRow(0, QStringLiteral("Title:"), QStringLiteral("bookmark-title-edit:flat"), QStringLiteral("Title"),
                      link.title());
    m_url = lineRow(1, QStringLiteral("URL:"), QStringLiteral("bookmark-url-edit:flat"), QStringLiteral("URL"),
                    link.location);
    m_category = lineRow(2, QStringLiteral("Category:"), QStringLiteral("bookmark-category-edit:flat"),
                         QStringLiteral("Category"), categoryOrDefault(link.category));

    m_initialImportance = choiceIndex(linkImportance(link));
    m_importance = new KestComboBox(false, frame, QStringLiteral("bookmark-importance-combo:flat"));
    fillCombo(m_importance, linkLevelChoices(2), TextOnly);
    m_importance->setCurrentIndex(m_initialImportance);
    grid->addWidget(rowLabel(QStringLiteral("Importance:"), frame), 3, 0);
    grid->addWidget(m_importance, 3, 1);

    m_initialRating = choiceIndex(link.importance);
    m_rating = new KestComboBox(false, frame, QStringLiteral("bookmark-rating-combo:flat"));
    fillCombo(m_rating, linkLevelChoices(3), PixmapOnly);
    m_rating->setCurrentIndex(m_initialRating);
    grid->addWidget(rowLabel(QStringLiteral("Rating:"), frame), 4, 0);
    grid->addWidget(m_rating, 4, 1);

    m_channel = lineRow(5, QStringLiteral("Channel:"), QStringLiteral("bookmark-channel-edit:flat"),
                        QStringLiteral("Channel"), link.project);

    m_content = new QTextEdit(frame);
    m_content->setObjectName(QStringLiteral("bookmark-content-edit:flat"));
    m_content->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_content->setLineWidth(1);
    m_content->setPlainText(link.content);
    grid->addWidget(rowLabel(QStringLiteral("Content:"), frame, Qt::AlignRight | Qt::AlignTop), 6, 0);
    grid->addWidget(m_content, 6, 1);

    m_created = new QDateTimeEdit(linkCreateDate(link), frame);
    m_created->setObjectName(QStringLiteral("bookmark-create-date"));
    grid->addWidget(rowLabel(QStringLiteral("Create Date:"), frame), 7, 0);
    grid->addWidget(m_created, 7, 1);
    m_published = new QDateTimeEdit(link.published, frame);
    m_published->setObjectName(QStringLiteral("bookmark-published-date"));
    grid->addWidget(rowLabel(QStringLiteral("Published Date:"), frame), 8, 0);
    grid->addWidget(m_published, 8, 1);

    connect(m_title, &QLineEdit::textChanged, this, &BookmarkEditDialog::titleTextChanged);
    // 0x2101 and 0x4202: OK, the default, accepts; Cancel, the escape button, rejects.
    setButtons(0x2101, 0x4202, 0, 300);
    m_title->setFocus();
}

void BookmarkEditDialog::titleTextChanged(const QString &text) { setTitle(text.trimmed()); }

Bookmark BookmarkEditDialog::editedLink() const
{
    Bookmark edited = m_link;
    edited.setField(1, m_title->text());
    edited.setField(4, m_url->text());
    edited.setField(9, m_category->text());
    edited.setField(16, m_channel->text());
    edited.setField(13, m_content->toPlainText());
    edited.setField(23, m_created->dateTime());
    edited.setField(12, m_published->dateTime());
    if (m_importance->currentIndex() != m_initialImportance)
        edited.setField(2, m_importance->currentIndex());
    if (m_rating->currentIndex() != m_initialRating)
        edited.setField(3, m_rating->currentIndex());
    if (edited.importance < 0 || edited.importance > 5)
        edited.setField(3, 0);
    return edited;
}

void BookmarkEditDialog::accept()
{
    if (m_store) {
        m_store->remove(m_link);
        m_store->insert(editedLink());
    }
    KestDialog::accept();
}
