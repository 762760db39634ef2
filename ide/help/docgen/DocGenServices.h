// What the generator asks of the IDE around it: the menu path of a named command, where its
// diagnostics go, and the notice that stands for "$(LICENSE)" in presented files. Console
// programs and tests run without the menus; the IDE installs its lookups at start-up.
#pragma once

#include <QString>

#include <functional>

// The menu titles leading to the named command and its text, joined with " > "; empty when
// the command is in no menu.
using DocGenMenuPathLookup = std::function<QString(const QString &actionName)>;
void setDocGenMenuPathLookup(DocGenMenuPathLookup lookup);
QString docGenMenuPath(const QString &actionName);

// Receives each diagnostic line; the default writes it to the debug-message channel. An
// empty function restores the default.
using DocGenDiagnosticSink = std::function<void(const QString &message)>;
void setDocGenDiagnosticSink(DocGenDiagnosticSink sink);
void docGenDiagnostic(const QString &message);

// The one-line notice inserted for "$(LICENSE)"; an empty text restores the default.
void setDocGenLicenseNotice(const QString &notice);
QString docGenLicenseNotice();
