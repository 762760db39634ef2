// The macros a property or command line can use, for one project node: its build macros with
// their values (read-only), the user's global macros (edited here and stored in the settings)
// and the system macros (read-only).
#pragma once

#include "kit/KestDialog.h"

class EnvironmentSettings;
class MacroSystem;
class ProjectElement;
class ProjectSystem;
class QLabel;
class QPlainTextEdit;

class MacroDialog : public KestDialog {
    Q_OBJECT
public:
    // Without a node (or a project system) only the global and system macros are shown; the
    // settings hold the global macros, the registry the system macros; either may be null.
    MacroDialog(QWidget *parent, ProjectElement *node, const QString &configuration, ProjectSystem *projects,
                EnvironmentSettings *settings, MacroSystem *macros);

    QLabel *header() const { return m_header; }
    // Null without a node.
    QPlainTextEdit *buildMacrosView() const { return m_build; }
    QPlainTextEdit *globalMacrosView() const { return m_global; }
    QPlainTextEdit *systemMacrosView() const { return m_system; }

    // The global macros' text as the settings keep it: its non-empty lines.
    static QStringList globalMacroLines(const QString &text);

public slots:
    void accept() override;

private:
    EnvironmentSettings *m_settings;
    QLabel *m_header = nullptr;
    QPlainTextEdit *m_build = nullptr;
    QPlainTextEdit *m_global = nullptr;
    QPlainTextEdit *m_system = nullptr;
};
