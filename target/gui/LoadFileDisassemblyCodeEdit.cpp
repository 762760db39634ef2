#include "target/gui/LoadFileDisassemblyCodeEdit.h"

#include "core/HException.h"
#include "core/ProductIdentity.h"
#include "debugger/AddressMap.h"
#include "kit/KestMessageBox.h"
#include "objfile/LoadFile.h"
#include "target/ProjectLoadFileList.h"

#include <QApplication>
#include <QFileInfo>

namespace {

struct DisassemblyWaitCursor {
    DisassemblyWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~DisassemblyWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

LoadFileDisassemblyCodeEdit::LoadFileDisassemblyCodeEdit(QWidget *parent, LoadFileViewSource source,
                                                         const QString &path, const QString &format,
                                                         ProjectElement *project, const QString &configuration)
    : DisassemblyCodeEdit2(parent, path, nullptr), m_source(std::move(source)), m_path(path), m_format(format),
      m_project(project), m_configuration(configuration)
{
    setObjectName(QStringLiteral("LoadFileDisassemblyCodeEdit"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QFileInfo(path).fileName());
}

bool LoadFileDisassemblyCodeEdit::disassemble(bool report)
{
    DisassemblyWaitCursor wait;
    LoadFileFactory *factory = m_source.factory;
    try {
        std::unique_ptr<LoadFileInterface> file(
            factory ? factory->create(m_path, m_format.toLatin1().constData()) : nullptr);
        if (!file)
            throw HException(("Cannot load unknown load file type " + QFileInfo(m_path).fileName()).toStdString());
        if (m_format == QLatin1String("bin")) {
            uint32_t address = 0;
            const QString text = m_source.externalLoadAddress ? m_source.externalLoadAddress(m_project, m_configuration)
                                                              : QString();
            if (!text.isEmpty() && ProjectLoadFileList::parseCNumber(text, address))
                file->setLoadAddress(address);
        }
        auto table = std::make_unique<AddressMap>();
        QStringList lines;
        for (const auto &section : file->sections().program) {
            const int32_t size = section->size();
            if (size > 0 && m_source.disassembleBlock)
                m_source.disassembleBlock(m_project, m_configuration, section->address(), uint32_t(size),
                                          section->data(false), lines, *table);
        }
        setListing(lines, std::move(table));
        return true;
    } catch (const HException &error) {
        if (report)
            KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(),
                                QStringLiteral("Disassembly failure"),
                                QStringLiteral("Disassembler returned status: ") + QString::fromStdString(error.message()),
                                KestDialog::OkOnly);
        setListing(QStringList(), nullptr);
        clear();
        return false;
    }
}
