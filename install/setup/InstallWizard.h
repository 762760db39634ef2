// The installer's window: a fixed frame with a white header (the page's title and subtitle and
// the installer's picture), a stack of pages registered under numbers, and Back, Next and
// Cancel. The frame only reports which button was pressed for the page on show; the
// application decides what comes next.
#pragma once

#include <QFrame>
#include <QMap>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <QSizePolicy>

class InstallApplication;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

class InstallPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit InstallPushButton(const QString &text, QWidget *parent = nullptr);
};

class InstallSeparator : public QWidget {
    Q_OBJECT
public:
    explicit InstallSeparator(QWidget *parent = nullptr);
};

class InstallSpacer : public QWidget {
    Q_OBJECT
public:
    InstallSpacer(int width, int height, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical,
                  QWidget *parent = nullptr);
};

// Bits of a page's button state: a set bit disables the button.
namespace InstallWizardButton {
enum : int { Help = 1, Back = 2, Next = 4, Cancel = 8 };
}

class InstallWizardDialog : public QWidget {
    Q_OBJECT
public:
    InstallWizardDialog(InstallApplication *application, const QString &title, const QString &subtitle, int state,
                        const QString &nextLabel = QStringLiteral("&Next>"),
                        const QString &backLabel = QStringLiteral("<&Back"),
                        const QString &helpLabel = QStringLiteral("&Help"),
                        const QString &cancelLabel = QStringLiteral("&Cancel"));

    const QString &title() const { return m_title; }
    const QString &subtitle() const { return m_subtitle; }
    const QString &nextLabel() const { return m_nextLabel; }
    const QString &backLabel() const { return m_backLabel; }
    const QString &helpLabel() const { return m_helpLabel; }
    const QString &cancelLabel() const { return m_cancelLabel; }
    int state() const { return m_state; }
    // Always tells the frame, which refreshes its buttons when the page is on show.
    void setState(int state);
    // The header shows the new strings when the page is next shown or refreshed.
    void setTitle(const QString &title, const QString &subtitle);
    QVBoxLayout *pageLayout() const { return m_layout; }
    InstallApplication *application() const { return m_application; }

signals:
    void stateChanged(InstallWizardDialog *page);

private:
    QVBoxLayout *m_layout;
    QString m_title;
    QString m_subtitle;
    QString m_helpLabel;
    QString m_backLabel;
    QString m_nextLabel;
    QString m_cancelLabel;
    int m_state;
    InstallApplication *m_application;
};

class InstallTextDialog : public InstallWizardDialog {
    Q_OBJECT
public:
    InstallTextDialog(InstallApplication *application, const QString &title, const QString &subtitle,
                      const QString &text, int state, const QString &nextLabel = QStringLiteral("&Next>"),
                      const QString &backLabel = QStringLiteral("<&Back"),
                      const QString &helpLabel = QStringLiteral("&Help"),
                      const QString &cancelLabel = QStringLiteral("&Cancel"));
    // The text as given (already expanded).
    void setText(const QString &text);
    QString text() const;

private:
    QLabel *m_text;
};

class InstallWizard : public QWidget {
    Q_OBJECT
public:
    explicit InstallWizard(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // -1 without a page stack.
    virtual int addDialog(InstallWizardDialog *page, int id);
    virtual int dialogId(InstallWizardDialog *page) const;
    virtual InstallWizardDialog *currentDialog() const;
    virtual InstallWizardDialog *dialog(int id) const;

public slots:
    // Throws InstallException "Attempted to show dialog NULL dialog" for a null page.
    virtual void showDialog(InstallWizardDialog *page);
    // An id that is not registered is a null page; nothing without a stack.
    void showDialog(int id);
    virtual void updateDialog() = 0;
    void onCancelClicked();
    void onBackClicked();
    void onNextClicked();
    void onHelpClicked();
    void onAboutToShow(QWidget *widget);

signals:
    void cancelClicked(InstallWizardDialog *page);
    void backClicked(InstallWizardDialog *page);
    void nextClicked(InstallWizardDialog *page);
    void helpClicked(InstallWizardDialog *page);
    void aboutToShow(InstallWizardDialog *page);

protected:
    // Closing the window is Cancel; the window stays until the application ends.
    void closeEvent(QCloseEvent *event) override;

    QStackedWidget *m_stack = nullptr;
    QMap<int, InstallWizardDialog *> m_pages;
};

class ClassicInstallWizard : public InstallWizard {
    Q_OBJECT
public:
    // A null picture shows the installer's own.
    ClassicInstallWizard(QWidget *parent, const QPixmap &picture, const QString &caption);

    QPushButton *backButton() const { return m_back; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *cancelButton() const { return m_cancel; }
    QString headerText() const;
    using InstallWizard::showDialog;

public slots:
    void showDialog(InstallWizardDialog *page) override;
    void updateDialog() override;

private:
    QLabel *m_header;
    QLabel *m_picture;
    InstallPushButton *m_back;
    InstallPushButton *m_next;
    InstallPushButton *m_cancel;
};
