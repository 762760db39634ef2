// The quick-open popup: a file opened by typing part of its name. It browses the places of a
// store (the solution's files, home, the computer, the path macros and any folder) with back,
// forward and up, and narrows the current place to the entries whose names hold the text;
// a folder is entered, a file is handed on to be opened and the popup closes.
#pragma once

#include "kit/ChoiceNarrowingWidget.h"
#include "kit/VirtualStore.h"

#include <array>

class QAction;
class QToolButton;
class WidgetStrip;

class QuickOpenDialog : public ChoiceNarrowingWidget {
    Q_OBJECT
    // For the step files that drive the running IDE: the listed names, one a line, and the
    // field's badge.
    Q_PROPERTY(QString rows READ rowsText)
    Q_PROPERTY(QString badge READ badgeText)
public:
    // The sources are not owned and outlive the popup; null: a store without the IDE's lists.
    QuickOpenDialog(int initialPlace, const VirtualStoreSources *sources, QWidget *parent,
                    const QString &name = QString(), Qt::WindowFlags flags = {});
    ~QuickOpenDialog() override;

    VirtualStore &store() { return m_store; }
    // The last text narrowed by: lower case, white space simplified.
    QString filter() const { return m_filter; }
    QAction *placeAction(int kind) const;
    QAction *upAction() const { return m_up; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *forwardButton() const { return m_forward; }
    WidgetStrip *strip() const { return m_strip; }
    QString rowsText() const;
    QString badgeText() const;

    void refill();

signals:
    // A file was chosen; the popup has closed.
    void fileChosen(const QString &path);
    // Control+O: the full open dialog instead; the popup has closed.
    void openDialogRequested();

public slots:
    void refreshVisuals();
    void actionSelected();
    void cdUp();

protected slots:
    void textChanged() override;
    void itemClicked(int row) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Empties the field without narrowing again: the place about to be entered refills.
    void clearField();

    VirtualStore m_store;
    QString m_filter;
    WidgetStrip *m_strip = nullptr;
    std::array<QAction *, VirtualStorePlace::NoPlace> m_places{};
    QAction *m_up = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
};
