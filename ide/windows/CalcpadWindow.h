// The calculator pad's dock window: the stack display above a console where the user types
// lines of words for the engine (CalcpadEngine), and the display widget, which shows the mode,
// the width and as many stack items as fit, the top item on the bottom line.
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "ide/windows/core/CalcpadEngine.h"

class ConsoleWidget;
class PropertyValue;

class CalcpadDisplay : public QWidget {
    Q_OBJECT
    // The shown lines, top of the widget first (the step driver prints it).
    Q_PROPERTY(QString text READ text)
public:
    explicit CalcpadDisplay(QWidget *parent = nullptr);

    void setState(const CalcpadState &state);
    const CalcpadState &state() const { return m_state; }
    // The lines as painted, the deepest shown item first.
    QStringList lines() const;
    QString text() const { return lines().join(QLatin1Char('\n')); }
    // The label texts: "HEX", "DEC", "BIN" or "FLT", and the width.
    static QString modeLabel(int mode);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int lineCapacity() const;

    CalcpadState m_state;
};

class CalcpadWindow : public KestDockWindow {
    Q_OBJECT
public:
    // The history setting keeps the console's input history ("Environment/Calcpad/Console
    // History"); without one the history lasts as long as the window.
    CalcpadWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                  const QString &name, PropertyValue *historySetting);
    ~CalcpadWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    ConsoleWidget *console() const { return m_console; }
    CalcpadDisplay *display() const { return m_display; }
    const CalcpadState &state() const { return m_engine.state(); }
    CalcpadEngine &engine() { return m_engine; }

public slots:
    void inputReady(const QString &line);
    void process(const QString &word);
    // Runs the sending button's text as one word; an error is printed, nothing is rolled back.
    void buttonClicked();

private:
    void refreshDisplay();

    ConsoleWidget *m_console = nullptr;
    CalcpadDisplay *m_display = nullptr;
    CalcpadEngine m_engine;
    bool m_runningLine = false;
};
