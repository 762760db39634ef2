// The differences a verify found, as two hexadecimal dumps side by side: the expected image
// and what the target holds, differing lines marked, with a tool bar to step between them.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

class LoadFileSectionInterface;
class LoadFileSections;
class SimpleTextDiffWidget;

class VerifyDiffDialog : public QDialog {
    Q_OBJECT
    // What scripted runs read: the target side's differing lines, without display codes,
    // joined with "|".
    Q_PROPERTY(QString differingText READ differingText)
public:
    using SectionList = std::vector<std::unique_ptr<LoadFileSectionInterface>>;

    VerifyDiffDialog(const QString &leftTitle, const SectionList &left, const QString &rightTitle,
                     const SectionList &right, int addressDigits, QWidget *parent = nullptr);
    // Each image gives its program sections and then its EEPROM sections.
    VerifyDiffDialog(const QString &leftTitle, const LoadFileSections &left, const QString &rightTitle,
                     const LoadFileSections &right, int addressDigits, QWidget *parent = nullptr);

    SimpleTextDiffWidget *diffWidget() const { return m_diff; }
    QString differingText() const;

    // The dump lines of the sections, 16 bytes a line, with the diff widget's display codes;
    // the name of the section before carries over between calls.
    static void dumpSections(const SectionList &sections, int addressDigits, QStringList &lines,
                             QString &previousName);

private:
    void build(const QString &leftTitle, const QString &rightTitle);
    // Widens the dialog until a dump line of the address width shows whole in each view.
    void fitLines(int addressDigits);

    SimpleTextDiffWidget *m_diff = nullptr;
};
