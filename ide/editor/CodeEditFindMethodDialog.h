// The editor's narrowing popup over the functions of its file ("Search Methods") or its include
// lines ("Search Includes"): moving through the list previews each place, taking one goes there.
#pragma once

#include "kit/ChoiceNarrowingWidget.h"

class CodeEdit;

class CodeEditFindMethodDialog : public ChoiceNarrowingWidget {
    Q_OBJECT
public:
    CodeEditFindMethodDialog(bool methods, CodeEdit *editor, QWidget *parent, const QString &name = QString(),
                             Qt::WindowFlags flags = {}, bool popup = true);

    bool methods() const { return methods_; }
    // Fills the list; the badge then counts the entries.
    void start();

protected slots:
    void itemClicked(int row) override;
    void syncItem(int index) override;

private:
    void showOrdinal();

    CodeEdit *editor_;
    bool methods_;
};
