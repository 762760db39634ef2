// The small modal find dialog of the read-only text views (help pages, logs, consoles): each
// "< Prev" or "Next >" runs one search in the view through its FindInterface and closes the
// dialog; a found text is recorded in the editor find history, a failure is reported.
#pragma once

#include "kit/KestDialog.h"

class DisclosureWidget;
class EnvironmentSettings;
class FindInterface;
class PropertyCheckBox;
class FindStringComboBox;

// The header of a find dialog's option panel: "Fin&d options:", followed while the panel is
// closed by a summary of the options in force, so that they are not hidden.
void showFindOptionsHeader(DisclosureWidget *header, const EnvironmentSettings *settings);
// Keeps that header in step with the options, which change without the panel (the incremental
// bar, the options dialog, another find dialog) while the panel is closed.
void followFindOptions(DisclosureWidget *header, EnvironmentSettings *settings);
// A find option's check box, bound to the setting `key` (none without settings).
PropertyCheckBox *findOptionBox(const QString &text, EnvironmentSettings *settings, const char *key, QWidget *parent);

class FindDialog : public KestDialog {
    Q_OBJECT
public:
    FindDialog(FindInterface *view, EnvironmentSettings *settings, QWidget *parent, const QString &name = QString());

    FindStringComboBox *findField() const { return find_; }

public slots:
    // true for the next match. Returns whether one was found.
    bool find(bool forward);
    void findNext() { find(true); }
    void findPrev() { find(false); }
    void findStringChanged(const QString &text);
    void toggleExtension() override;

private:
    void updateOptionsHeader();
    bool setting(const char *key) const;

    FindInterface *view_;
    EnvironmentSettings *settings_;
    FindStringComboBox *find_ = nullptr;
};
