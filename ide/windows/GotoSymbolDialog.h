// The chooser of the source browser's symbols ("Search Symbols"). Opened before there is a
// project or an index it says so, and watches until the index is there to fill itself.
#pragma once

#include "kit/ChoiceNarrowingWidget.h"

class SourceBrowserSymbols;

class GotoSymbolDialog : public ChoiceNarrowingWidget {
    Q_OBJECT
    // For the step files that drive the running IDE.
    Q_PROPERTY(QString stateMessage READ stateMessage)
public:
    static constexpr int pollInterval = 100;  // ms

    // The browser is not owned and outlives the chooser.
    GotoSymbolDialog(SourceBrowserSymbols *browser, QWidget *parent, const QString &name = QString(),
                     Qt::WindowFlags flags = {}, bool popup = true);

    bool polling() const { return timerId_ != 0; }
    QString stateMessage() const { return message_; }

protected:
    void timerEvent(QTimerEvent *event) override;

protected slots:
    void itemClicked(int row) override;

private:
    // The message for the browser's state now: no project, not indexed, or no matches.
    QString currentStateMessage() const;
    void showStateMessage(const QString &message);

    SourceBrowserSymbols *browser_;
    int ticks_ = 0;
    int timerId_ = 0;
    QString message_;
};
