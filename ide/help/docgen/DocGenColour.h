// Code samples of the documentation as HTML: one span per coloured run, from the same
// scanners that colour the editor, kept once per language for the whole run.
#pragma once

#include <QString>

class CodeEditParser;

// The HTML of the code text; a language without a scanner gives the text escaped only.
QString highlightCode(const QString &text, const QString &language);
// The HTML of the code text scanned with the given scanner. In BASIC mode each line's number
// is dropped first.
QString colorizeLines(const QString &text, CodeEditParser &scanner, bool basicMode);
// The class name of a colour class code (the part after "zqk-code-"), empty for none.
QString codeClassName(int code);
// The language of a code file by its last extension; "plain" when none is known.
QString guessCodeLanguage(const QString &fileName);
