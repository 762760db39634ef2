// The load files of a project as the IDE opens them: the load address that a raw binary main
// file lacks is asked for in a dialog over the main window.
#pragma once

#include "target/ProjectLoadFileList.h"

#include <functional>

class QWidget;

class KestrumLoadFileList final : public ProjectLoadFileList {
public:
    using Factory = std::function<LoadFileFactory *()>;
    using OutputFile = std::function<QString(ProjectElement *, const QString &)>;

    // The factory is asked each time: a flavour fills it after the base window is made.
    KestrumLoadFileList(QWidget *dialogParent, Factory factory, OutputFile outputFile);

    bool askLoadAddress(uint32_t &address) override;
    LoadFileFactory *loadFileFactory() override { return m_factory(); }

protected:
    QString projectOutputFile(ProjectElement *project, const QString &configuration) override;

private:
    QWidget *m_parent;
    Factory m_factory;
    OutputFile m_outputFile;
};
