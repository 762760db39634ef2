// The options dialog: one page of settings per settings page, in page-name order, and the
// editor's colour schemes, with a search box that narrows every page at once. The pages show
// the live settings, so an edit is stored as soon as its row writes it; OK also stores what
// is still being edited anywhere in the program, Cancel undoes nothing already stored.
#pragma once

#include "kit/PageDialog.h"

#include <QList>
#include <QPointer>

class EnvironmentPropertyOptionsWidget;
class EnvironmentSettings;
class MacroSystem;
class PropertyAcceptorInterface;
class QTimer;
class SearchBox;

class EnvironmentOptionsDialog : public PageDialog {
    Q_OBJECT
    // The page shown, for step files.
    Q_PROPERTY(QString currentPage READ currentName)
public:
    // With show pages clear the dialog has its header and buttons only.
    EnvironmentOptionsDialog(QWidget *parent, bool showPages, EnvironmentSettings *settings, MacroSystem *macros);
    ~EnvironmentOptionsDialog() override;

    SearchBox *searchBox() const { return m_search; }
    EnvironmentPropertyOptionsWidget *settingsPage(const QString &name) const;
    // The editors found by the last update.
    const QList<PropertyAcceptorInterface *> &editors() const { return m_editors; }

public slots:
    void accept() override;
    void reject() override;
    // Stores what every in-place editor of the program holds: the acceptor rows of every list
    // view (an item's children before the item) and every acceptor widget.
    void update();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The search covers every page: only the pages with a matching setting keep their
    // buttons, and the page shown moves to the first of them when it has none.
    void searchPages(const QString &text);

    SearchBox *m_search = nullptr;
    QList<PropertyAcceptorInterface *> m_editors;
    // A change made while the dialog is open is written to the settings file at once (once per
    // turn of the event loop), so a crash loses none of it.
    QTimer *m_save = nullptr;
    QPointer<EnvironmentSettings> m_settings;
    bool m_widened = false;
};
