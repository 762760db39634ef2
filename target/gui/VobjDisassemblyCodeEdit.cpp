#include "target/gui/VobjDisassemblyCodeEdit.h"

#include "core/HException.h"
#include "debugger/AddressMap.h"
#include "debugger/VobjProgramCache.h"
#include "kit/KestMessageBox.h"
#include "objfile/DumpSections.h"

#include <QFileInfo>

namespace {

// The listing's lines go to the view; a line that stands for bytes enters the line table.
class ViewDumpSections final : public DumpSections {
public:
    ViewDumpSections(QStringList &lines, AddressMap &table) : DumpSections(false, true), m_lines(lines), m_table(table) {}

protected:
    void emitLine(const std::string &text, int32_t address, int32_t size) override
    {
        m_lines << QString::fromLatin1(text);
        if (size > 0 && address >= 0)
            m_table.add(uint32_t(address), uint32_t(size), m_lines.size());
    }

private:
    QStringList &m_lines;
    AddressMap &m_table;
};

// The dump keeps the place of each source line but quotes no source text: the view stands for
// the file alone, wherever its sources are.
class NoSourceText final : public SourceLine {
public:
    std::string lookup(VobjName, int) override { return std::string(); }
};

} // namespace

VobjDisassemblyCodeEdit::VobjDisassemblyCodeEdit(QWidget *window, const QString &path, VobjProgramCache *programs)
    : DisassemblyCodeEdit2(window, path, nullptr), m_path(path), m_programs(programs)
{
    setObjectName(QStringLiteral("VobjDisassemblyCodeEdit"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QFileInfo(path).fileName());
}

bool VobjDisassemblyCodeEdit::dump(bool report)
{
    try {
        VobjModule *module = m_programs->acquireModule(m_path);
        QStringList lines;
        auto table = std::make_unique<AddressMap>();
        try {
            // As the object lister prints it, addresses shown.
            NoSourceText sources;
            ViewDumpSections listing(lines, *table);
            listing.listModule(module, &sources);
        } catch (...) {
            m_programs->releaseModule(module);
            throw;
        }
        m_programs->releaseModule(module);
        setListing(lines, std::move(table));
        return true;
    } catch (const HException &error) {
        if (report)
            KestMessageBox::ask(KestMessageBox::Critical, this, QStringLiteral("Failure"), QStringLiteral("Failure"),
                                QString::fromStdString(error.message()), KestDialog::OkOnly);
        setListing(QStringList(), nullptr);
        clear();
        return false;
    }
}
