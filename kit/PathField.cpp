#include "kit/PathField.h"

#include "kit/KestLineEdit.h"
#include "kit/KitHost.h"

namespace {

class LinePathField : public PathField {
public:
    LinePathField(QWidget *parent, const QString &name) : m_edit(new KestLineEdit(parent, name))
    {
        QObject::connect(m_edit, &QLineEdit::textEdited, m_edit, [this] { m_edited = true; });
    }
    QWidget *widget() const override { return m_edit; }
    QString path() const override { return m_edit->text(); }
    void setPath(const QString &text) override
    {
        const bool blocked = m_edit->blockSignals(true);
        m_edit->setText(text);
        m_edit->blockSignals(blocked);
    }
    bool isEdited() const override { return m_edited; }
    void setHintText(const QString &text) override { m_edit->setDescription(text); }
    QLineEdit *lineEdit() const override { return m_edit; }

private:
    KestLineEdit *m_edit;
    bool m_edited = false;
};

}  // namespace

std::unique_ptr<PathField> makePathField(bool directoryMode, QWidget *parent, const QString &name)
{
    if (KitHost *host = kitHostOf(parent))
        if (const KitHost::PathFieldFactory &factory = host->pathFieldFactory())
            if (std::unique_ptr<PathField> field = factory(directoryMode, parent, name))
                return field;
    return std::make_unique<LinePathField>(parent, name);
}
