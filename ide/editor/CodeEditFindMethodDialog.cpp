#include "ide/editor/CodeEditFindMethodDialog.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/MethodMatcher.h"
#include "kit/KestLineEdit.h"
#include "kit/KestModelListView.h"
#include "kit/SearchBox.h"

#include <QLineEdit>

CodeEditFindMethodDialog::CodeEditFindMethodDialog(bool methods, CodeEdit *editor, QWidget *parent,
                                                   const QString &name, Qt::WindowFlags flags, bool popup)
    : ChoiceNarrowingWidget(new MethodMatcher(editor, methods), parent, name, flags, popup),
      editor_(editor), methods_(methods)
{
    ensurePolished();
    searchBox()->setHintText(methods ? QStringLiteral("Search Methods") : QStringLiteral("Search Includes"));
    searchField()->setBadge(QStringLiteral("Working"));
    // After the base's refill, which leaves the badge empty.
    connect(searchField(), &QLineEdit::textChanged, this, &CodeEditFindMethodDialog::showOrdinal);
    connect(list(), &KestModelListView::currentRowChanged, this, &CodeEditFindMethodDialog::syncItem);
}

void CodeEditFindMethodDialog::start()
{
    refill(true);
    showOrdinal();
}

void CodeEditFindMethodDialog::showOrdinal()
{
    if (count() > 0 && currentIndex() >= 0)
        searchField()->setBadge(QStringLiteral("%1 of %2").arg(currentIndex() + 1).arg(count()));
}

void CodeEditFindMethodDialog::syncItem(int index)
{
    if (index < 0 || index >= count())
        return;
    showOrdinal();
    const MatchData entry = currentMatch();
    if (editor_ && entry.line > 0)
        editor_->gotoLine(entry.line, entry.detail);
}

void CodeEditFindMethodDialog::itemClicked(int row)
{
    if (row < 0)
        return;
    setCurrentIndex(row);
    const MatchData entry = currentMatch();
    if (isPopup())
        closeWithPopup();
    else
        close();
    if (editor_)
        editor_->goToChooserEntryChosen(methods_ ? CodeEdit::GoToFunction : CodeEdit::GoToIncludeFile, entry);
}
