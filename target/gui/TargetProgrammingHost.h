// The questions and views of a programming run on the connected target, for every caller in
// the IDE (the project explorer's target commands, the Targets window's Program dialog and the
// main window's verify): the offer to compare after a failed verify, the difference view over
// the expected and the uploaded sections, and the box of a clean verify.
#pragma once

#include "target/ProjectProgramming.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class TargetProgrammingHost : public ProjectProgrammingHost {
public:
    // parent: the boxes and the view open over it; invalidate: memory views read again.
    explicit TargetProgrammingHost(QWidget *parent, std::function<void()> invalidate = {});

    // "Verifier has found errors": Yes (the default) to see the differences.
    bool askCompareDifferences() override;
    // The difference view, modal; the uploaded sections stay the caller's.
    void showDifferences(const QString &fileName, const LoadSectionList &expected, const LoadSectionList &actual,
                         const QString &title, int wordDigits) override;
    void verifyComplete() override;
    void invalidateMemoryWindows() override;

private:
    QPointer<QWidget> m_parent;
    std::function<void()> m_invalidate;
};
