// The window selector: a borderless pop-up with one button per open document. Tab and
// Shift+Tab move the highlight while the modifier is held; releasing it focuses the
// highlighted document.
#pragma once

#include "kit/KestFrame.h"

#include <QList>
#include <QMap>
#include <QPointer>

class QEventLoop;
class QGridLayout;
class QLabel;
class QToolButton;

class WindowSelector : public KestFrame {
    Q_OBJECT
public:
    // `step` is added to the first index: +1 highlights the next document, -1 the last.
    WindowSelector(QWidget *parent, const QString &name, int step);
    ~WindowSelector() override;

    // Shows the selector modally; returns once it is hidden.
    void exec();
    void setVisible(bool visible) override;

    QList<QToolButton *> buttons() const { return m_buttons; }
    int selectedIndex() const { return m_selected; }
    QWidget *selectedWindow() const;
    int rows() const { return m_rows; }
    int columns() const;
    QLabel *captionLabel() const { return m_caption; }
    QLabel *pathLabel() const { return m_path; }
    QLabel *typeLabel() const { return m_type; }
    QGridLayout *grid() const { return m_grid; }

    // The type of a file as the selector names it ("C Source File" for "main.c").
    static QString fileTypeText(const QString &fileName);

public slots:
    void updateInfoFrame();
    void switchFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void select(int index);

    QList<QToolButton *> m_buttons;
    QMap<QToolButton *, QPointer<QWidget>> m_windows;
    int m_selected = 0;
    int m_rows = 0;
    QLabel *m_caption = nullptr;
    QLabel *m_path = nullptr;
    QLabel *m_type = nullptr;
    QGridLayout *m_grid = nullptr;
    QEventLoop *m_loop = nullptr;
};
