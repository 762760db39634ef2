#include "target/gui/TargetProgrammingHost.h"

#include "debugger/gui/VerifyDiffDialog.h"
#include "kit/KestMessageBox.h"

TargetProgrammingHost::TargetProgrammingHost(QWidget *parent, std::function<void()> invalidate)
    : m_parent(parent), m_invalidate(std::move(invalidate))
{
}

bool TargetProgrammingHost::askCompareDifferences()
{
    return KestMessageBox::ask(KestMessageBox::Question, m_parent, QStringLiteral("Target System"),
                               QStringLiteral("Verifier has found errors"),
                               QStringLiteral("Do you want to compare the differences?"),
                               KestDialog::Yes | KestDialog::DefaultButton, KestDialog::No | KestDialog::EscapeButton)
           == KestDialog::Yes;
}

void TargetProgrammingHost::showDifferences(const QString &fileName, const LoadSectionList &expected,
                                            const LoadSectionList &actual, const QString &title, int wordDigits)
{
    VerifyDiffDialog dialog(fileName, expected, title, actual, wordDigits, m_parent);
    dialog.setObjectName(QStringLiteral("VerifyDifferencesDialog"));
    dialog.setWindowTitle(title);
    dialog.exec();
}

void TargetProgrammingHost::verifyComplete()
{
    KestMessageBox::ask(KestMessageBox::Success, m_parent, QStringLiteral("Target System"),
                        QStringLiteral("Verify complete"), QStringLiteral("Verifier has found no errors."),
                        KestDialog::OkOnly);
}

void TargetProgrammingHost::invalidateMemoryWindows()
{
    if (m_invalidate)
        m_invalidate();
}
