#include "ide/editor/EditorPopups.h"

#include "ide/editor/CodeEditShared.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget> &diagnosticSlot() { return CodeEditShared::of().diagnosticPopup; }

QPointer<QWidget> &suggestionSlot() { return CodeEditShared::of().suggestionPopup; }

void drop(QPointer<QWidget> &slot)
{
    QWidget *popup = slot.data();
    slot.clear();
    if (!popup)
        return;
    popup->hide();
    popup->deleteLater();
}

} // namespace

QWidget *diagnosticPopup() { return diagnosticSlot().data(); }

QWidget *suggestionPopup() { return suggestionSlot().data(); }

void setDiagnosticPopup(QWidget *popup) { diagnosticSlot() = popup; }

void setSuggestionPopup(QWidget *popup) { suggestionSlot() = popup; }

bool diagnosticPopupVisible()
{
    QWidget *popup = diagnosticSlot().data();
    return popup && popup->isVisible();
}

bool suggestionPopupVisible()
{
    QWidget *popup = suggestionSlot().data();
    return popup && popup->isVisible();
}

void hideDiagnosticPopup() { drop(diagnosticSlot()); }

void hideSuggestionPopup(bool byMouse)
{
    if (QWidget *popup = suggestionSlot().data())
        popup->setProperty("closedByMouse", byMouse);
    drop(suggestionSlot());
}
