// The command line shared by filecopy, filedelete and fileperm: each program enters its own
// option table, and the plain arguments (the files) are collected in order.
#pragma once

#include "core/ArgParse.h"

#include <string>
#include <vector>

class FilecopyArgParse : public ArgParse {
public:
    // With keepLastOnly only the last plain argument is kept (fileperm names one file).
    explicit FilecopyArgParse(bool keepLastOnly = false, ToolDiagnostics *diagnostics = nullptr);
    ~FilecopyArgParse() override;

    void plainArgument(const char *word) override;

    // Public forms of the table operations: each program fills the table itself.
    using ArgParse::addOption;

    std::vector<std::string> files;

private:
    bool m_keepLastOnly;
};
