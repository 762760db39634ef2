// The base of the IDE's dialogs: header, main and button frames made on first use, a row of
// up to three standard buttons chosen by code, the caption from the user-interface texts, a
// remembered geometry per key, an optional extension panel with a size per state, and the
// busy cursor lifted while the dialog exists.
#pragma once

#include "kit/KestLinearGradient.h"

#include <QCursor>
#include <QDialog>
#include <QSize>

#include <memory>

class DisclosurePanel;
class EnvironmentPropertyValue;
class KestFrame;
class MessageBoxTitleLabel;
class PropertyClass;
class QFrame;
class QPushButton;
class QVBoxLayout;

class KestDialog : public QDialog {
    Q_OBJECT
public:
    // The low byte of a button code selects the caption.
    enum ButtonCode {
        Ok = 1, Cancel, Yes, No, Abort, Retry, Ignore, YesToAll, NoToAll, SaveAll, SaveNone, Install,
        Overwrite, AsBinary, AsText, SaveAs, Save, Close, Back, Forward, Prev, Next, GoTo, Recover, Discard
    };
    // Bits 8 to 15 of a button code.
    enum ButtonFlag {
        DefaultButton = 0x100,
        EscapeButton = 0x200,
        NotAutoDefault = 0x400,
        AnswerWhenSet = 0x800,
        AnswerWhenClear = 0x1000,
        AcceptButton = 0x2000,
        RejectButton = 0x4000,
        NoButtonClicked = 0x8000,
    };
    // A message's single button, which Return and Escape both press.
    static constexpr int OkOnly = int(Ok) | DefaultButton | EscapeButton;

    KestDialog(QWidget *parent = nullptr, const QString &name = QString(), bool modal = false,
               const QString &geometryKey = QString(), const QSize &defaultSize = QSize(-1, -1),
               Qt::WindowFlags flags = {});
    ~KestDialog() override;

    QVBoxLayout *mainLayout();
    QFrame *headerFrame();
    QFrame *mainFrame();
    KestFrame *buttonFrame(bool sizeGrip = false);
    KestFrame *shownButtonFrame(bool sizeGrip = false);

    void setButtons(int code1 = 0, int code2 = 0, int code3 = 0, int leadingSpacing = 0);
    QPushButton *button(int code) const;
    int buttonIndex(int code) const;
    int buttonCount() const { return m_buttonCount; }
    // The stored low byte and flags of the button at `index`; 0 beyond the count.
    int buttonCode(int index) const;
    int buttonFlags(int index) const;
    int defaultIndex() const { return m_defaultIndex; }
    int escapeIndex() const { return m_escapeIndex; }

    void setTitle(const QString &text);
    void setTitle(const QString &text, const KestLinearGradient &gradient);
    MessageBoxTitleLabel *titleLabel() const { return m_titleLabel; }

    DisclosurePanel *extensionPanel();
    // The geometry setting; null when the dialog has no key.
    EnvironmentPropertyValue *geometryValue() const { return m_geometryValue.get(); }

    // The caption of a button code ("OK" for 1); empty outside 1 to 25.
    static QString buttonText(int code);
    // Where a dialog opens: the stored rectangle, else the default size centred in the
    // reference area, clipped to the desktop. `onlyResize` is set when the rectangle lies off
    // the desktop and only its size may be used; a null result leaves the geometry alone.
    static QRect initialGeometry(const QRect &stored, const QSize &defaultSize, const QRect &area,
                                 const QRect &desktop, bool *onlyResize);

public slots:
    virtual void toggleExtension();
    virtual void setCaption(const QString &caption);
    void accept() override;
    void reject() override;

protected slots:
    virtual void buttonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The code of the button that sent the current signal; 0 when none of the made buttons.
    int senderButtonCode() const;
    void storeGeometry();

private:
    KestFrame *makeButtonFrame(KestFrame *&slot, bool sizeGrip);
    void addSizeGrip(KestFrame *frame);
    void restoreGeometry(const QSize &defaultSize);
    int extensionState() const;

    QVBoxLayout *m_mainLayout = nullptr;
    std::unique_ptr<PropertyClass> m_geometryClass;
    std::unique_ptr<EnvironmentPropertyValue> m_geometryValue;
    QFrame *m_headerFrame = nullptr;
    QFrame *m_mainFrame = nullptr;
    MessageBoxTitleLabel *m_titleLabel = nullptr;
    KestFrame *m_buttonFrame = nullptr;
    KestFrame *m_secondButtonFrame = nullptr;
    QSize m_extensionSizes[2] = {QSize(-1, -1), QSize(-1, -1)};
    DisclosurePanel *m_extensionPanel = nullptr;
    int m_buttonCount = 0;
    int m_buttonCodes[3] = {};
    int m_buttonFlags[3] = {};
    int m_defaultIndex = -1;
    int m_escapeIndex = -1;
    QPushButton *m_buttons[3] = {};
    bool m_cursorLifted = false;
    QCursor m_savedCursor;
};
