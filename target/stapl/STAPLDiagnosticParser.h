// The diagnostic parser of the STAPL log: the player's error lines "path(line): error: text"
// become error items that lead to the script line.
#pragma once

#include "project/build/DiagnosticParser.h"

class STAPLDiagnosticParser final : public DiagnosticParser {
public:
    bool parse(const QString &line, Bookmark &result, bool fromStderr) override;
};
