// The console of the program under debug: the program's output goes into a read-only text log
// (ANSI colours interpreted) and what the user types is kept as pending input lines, echoed at
// the end of the display, until the debug I/O service reads it.
#pragma once

#include "ide/help/gui/TextLogWidget.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "target/TargetIOServer.h"

#include <QPointer>
#include <QStringList>


class TargetIOServerTerminal : public TextLogWidget, public TargetIOServerTerminalInterface {
    Q_OBJECT
    // The display's lines joined by line feeds, as stored (the step driver prints it).
    Q_PROPERTY(QString text READ text)
public:
    // The colour setting is looked up in the environment settings, or made and registered there
    // when they lack it; without settings the terminal keeps its own.
    explicit TargetIOServerTerminal(QWidget *parent = nullptr, const QString &name = QString());
    ~TargetIOServerTerminal() override;

    // What the debug I/O service calls.
    void writeText(const QString &text) override;
    QString readLine() override;
    int completedLineCount() override { return int(m_pending.size()) - 1; }
    int takeCharacter() override;
    bool hasInput() override { return m_pending.size() > 1 || !m_pending.first().isEmpty(); }

    // Typed or pasted text: line feeds complete lines; the text is echoed on the display.
    void typeText(const QString &text);
    // Backspace: only the line being typed shrinks, never completed lines or program output.
    void deleteTypedCharacter();
    // Every line but the last is complete; the last one is being typed.
    QStringList pendingInput() const { return m_pending; }
    QString text() const;

    void pasteText(const QString &text) override;
    void populateContextMenu(KestPopupMenu *menu) override;
    EnvironmentPropertyValue *windowSystemColorsSetting() const { return m_colorsSetting; }

public slots:
    void clear() override;
    // ANSI white and black take the window system's base and text colours while the setting
    // is on, fixed white and black while it is off.
    void applyTerminalColors();
    void settingChanged() { applyTerminalColors(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void removeEcho();
    void appendEcho();

    QStringList m_pending{QString()};
    QPointer<EnvironmentPropertyValue> m_colorsSetting;
};
