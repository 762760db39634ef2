#include "install/InstallPrompts.h"

namespace {
// The installer asks from one place at a time; setup sets this once, before any question.
InstallPrompter *currentPrompter = nullptr;
} // namespace

InstallPrompter::~InstallPrompter() = default;

void setInstallPrompter(InstallPrompter *prompter)
{
    currentPrompter = prompter;
}

InstallPrompter *installPrompter()
{
    return currentPrompter;
}

int askUser(const QString &heading, const QString &text, int buttons, int defaultButton)
{
    return currentPrompter ? currentPrompter->ask(heading, text, buttons, defaultButton) : 0;
}

int askUserAll(const QString &heading, const QString &text, int defaultButton)
{
    return askUser(heading, text, InstallButton::AllAnswers, defaultButton);
}
