// A dialog that steps through pages with Back, Next, Finish and Cancel. Each page carries four
// flags (back, next and finish allowed, appropriate) that the owner changes while the user
// works; pages that are not appropriate are skipped. The page title stands in the header.
#pragma once

#include "kit/KestDialog.h"

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QShortcut;
class QStackedWidget;
class QToolButton;

class KestWizard : public KestDialog {
    Q_OBJECT
public:
    struct Page {
        QWidget *widget = nullptr;
        QString title;
        bool backEnabled = false;
        bool nextEnabled = false;
        bool finishEnabled = false;
        bool appropriate = true;
    };

    KestWizard(QWidget *parent = nullptr, const QString &name = QString(), bool modal = false,
               const QString &geometryKey = QString(), const QSize &defaultSize = QSize(-1, -1),
               Qt::WindowFlags flags = {});
    ~KestWizard() override;

    virtual void addPage(QWidget *page, const QString &title);
    // An index below 0 or past the end appends.
    virtual void insertPage(QWidget *page, const QString &title, int index);
    virtual void removePage(QWidget *page);
    virtual void showPage(QWidget *page);
    // True for a widget that is not a page.
    virtual bool appropriate(QWidget *page) const;
    virtual void setAppropriate(QWidget *page, bool appropriate);

    QWidget *currentPage() const;
    QWidget *page(int index) const;
    int pageCount() const { return int(m_pages.size()); }
    // The record of a page, or null for a widget that is not one.
    const Page *pageRecord(QWidget *page) const;
    void setTitle(QWidget *page, const QString &title);
    using KestDialog::setTitle;
    void updateTitle();
    virtual void layOutButtons();
    virtual void updateButtons();

    void setVisible(bool visible) override;

    QToolButton *backButton() const { return m_backButton; }
    QPushButton *nextButton() const { return m_nextButton; }
    QPushButton *finishButton() const { return m_finishButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QLabel *titleLabel() const { return m_titleLabel; }

public slots:
    virtual void setBackEnabled(QWidget *page, bool enabled);
    virtual void setNextEnabled(QWidget *page, bool enabled);
    virtual void setFinishEnabled(QWidget *page, bool enabled);
    virtual void setFinish(QWidget *page, bool finish);

signals:
    void selected(const QString &title);

protected slots:
    virtual void back();
    virtual void next();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int indexOf(const QWidget *page) const;
    Page *record(const QWidget *page) const;
    bool appropriateBefore(int index) const;
    bool enterPage(QWidget *page, const QString &title, int index, const char *operation);
    void dropPage(QWidget *page, bool fromStack);
    // Return presses the button that goes on: Next while it is offered, else Finish.
    void updateDefaultButton();
    void setPageFlag(QWidget *page, bool Page::*flag, bool value);

    Page *m_current = nullptr;
    QStackedWidget *m_stack = nullptr;
    std::vector<std::unique_ptr<Page>> m_pages;
    QLabel *m_titleLabel = nullptr;
    QToolButton *m_backButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_finishButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QShortcut *m_backKey = nullptr;
    QShortcut *m_nextKey = nullptr;
    bool m_pageShown = false;
};
