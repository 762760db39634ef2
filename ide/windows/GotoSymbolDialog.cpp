#include "ide/windows/GotoSymbolDialog.h"

#include "ide/windows/SourceBrowserSymbols.h"
#include "ide/windows/SymbolMatcher.h"
#include "kit/SearchBox.h"

#include <QTimerEvent>

GotoSymbolDialog::GotoSymbolDialog(SourceBrowserSymbols *browser, QWidget *parent, const QString &name,
                                   Qt::WindowFlags flags, bool popup)
    : ChoiceNarrowingWidget(new SymbolMatcher(browser), parent, name, flags, popup), browser_(browser),
      message_(noMatchText())
{
    searchBox()->setHintText(QStringLiteral("Search Symbols"));
    if (!browser_ || !browser_->projectLoaded() || !browser_->indexed()) {
        showStateMessage(currentStateMessage());
        timerId_ = startTimer(pollInterval);
    }
    refill(true);
}

QString GotoSymbolDialog::currentStateMessage() const
{
    if (!browser_ || !browser_->projectLoaded())
        return QStringLiteral("No project loaded");
    if (!browser_->indexed())
        return QStringLiteral("Not indexed");
    return QStringLiteral("No matches");
}

void GotoSymbolDialog::showStateMessage(const QString &message)
{
    // Only a text that is still ours is replaced.
    if (noMatchText() == message_)
        setNoMatchText(message);
    message_ = message;
}

void GotoSymbolDialog::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timerId_) {
        ChoiceNarrowingWidget::timerEvent(event);
        return;
    }
    ++ticks_;
    showStateMessage(currentStateMessage());
    if (browser_ && browser_->projectLoaded() && browser_->indexed()) {
        killTimer(timerId_);
        timerId_ = 0;
        refill(true);
    }
}

void GotoSymbolDialog::itemClicked(int row)
{
    if (row < 0)
        return;
    const void *symbol = matchAt(row).target;
    if (isPopup())
        closeWithPopup();
    else
        close();
    if (browser_ && symbol)
        browser_->showSymbol(symbol);
}
