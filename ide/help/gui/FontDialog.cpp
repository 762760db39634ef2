#include "ide/help/gui/FontDialog.h"

#include "kit/KestFrame.h"
#include "kit/KestLineEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A family written as "Name [Foundry]" split into its two parts.
std::pair<QString, QString> splitFoundry(const QString &family)
{
    const qsizetype open = family.indexOf(QLatin1String(" ["));
    if (open < 0 || !family.endsWith(QLatin1Char(']')))
        return {family, QString()};
    return {family.left(open), family.mid(open + 2, family.size() - open - 3)};
}

QListWidget *fontList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

} // namespace

FontDialog::FontDialog(QWidget *parent, const QString &name, bool modal, bool fixedPitchOnly)
    : KestDialog(parent, name, modal, QStringLiteral("Font Dialog"), QSize(500, 360)),
      m_fixedPitchOnly(fixedPitchOnly)
{
    QFrame *main = mainFrame();
    auto *grid = new QGridLayout(main);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(0);
    auto column = [&](int at, int stretch, const char *label, const char *edit, const char *list, KestLineEdit *&e,
                      QListWidget *&l) {
        e = new KestLineEdit(main, QString::fromLatin1(edit));
        l = fontList(main, list);
        auto *caption = new QLabel(QString::fromLatin1(label), main);
        caption->setBuddy(e);
        grid->addWidget(caption, 0, at);
        grid->addWidget(e, 1, at);
        grid->addWidget(l, 2, at);
        grid->setColumnStretch(at, stretch);
        if (at < 4)
            grid->setColumnMinimumWidth(at + 1, 6);
    };
    column(0, 38, "&Font", "font-dialog-family-line-edit:flat", "font-dialog-family-list-box:flat", m_familyEdit,
           m_familyList);
    column(2, 24, "Font st&yle", "font-dialog-style-line-edit:flat", "font-dialog-style-list-box:flat", m_styleEdit,
           m_styleList);
    column(4, 10, "&Size", "font-dialog-size-line-edit:flat", "font-dialog-size-list-box:flat", m_sizeEdit,
           m_sizeList);
    grid->setColumnMinimumWidth(5, 6);
    grid->setRowMinimumHeight(3, 12);

    auto *effects = new QGroupBox(QStringLiteral("Effects"), main);
    auto *effectsLayout = new QVBoxLayout(effects);
    m_strikeOut = new QCheckBox(QStringLiteral("Stri&keout"), effects);
    m_underline = new QCheckBox(QStringLiteral("&Underline"), effects);
    effectsLayout->addWidget(m_strikeOut);
    effectsLayout->addWidget(m_underline);
    grid->addWidget(effects, 4, 0);

    auto *sampleBox = new QGroupBox(QStringLiteral("Sample"), main);
    sampleBox->setObjectName(QStringLiteral("sample text"));
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    m_sample = new QLineEdit(QStringLiteral("AaBbYyZz"), sampleBox);
    m_sample->setObjectName(QStringLiteral("r/w sample text"));
    m_sample->setAlignment(Qt::AlignCenter);
    sampleLayout->addWidget(m_sample);
    grid->addWidget(sampleBox, 4, 2, 4, 3);

    auto *scriptLabel = new QLabel(QStringLiteral("Scr&ipt"), main);
    scriptLabel->setObjectName(QStringLiteral("encoding label"));
    m_scriptCombo = new QComboBox(main);
    m_scriptCombo->setObjectName(QStringLiteral("font-dialog-encoding-combo:flat"));
    scriptLabel->setBuddy(m_scriptCombo);
    grid->addWidget(scriptLabel, 5, 0);
    grid->setRowMinimumHeight(6, 2);
    grid->addWidget(m_scriptCombo, 7, 0);
    grid->setRowMinimumHeight(8, 12);

    setButtons(int(Ok) | DefaultButton, int(Cancel) | EscapeButton | RejectButton);
    for (int code : {int(Ok), int(Cancel)})
        if (QPushButton *b = button(code))
            b->setMinimumWidth(80);
    if (QPushButton *ok = button(Ok)) {
        disconnect(ok, nullptr, this, nullptr);
        connect(ok, &QPushButton::clicked, this, [this] {
            if (isModal())
                QDialog::accept();
            emitSelectedFont();
        });
    }

    connect(m_familyList, &QListWidget::currentRowChanged, this, qOverload<int>(&FontDialog::familyHighlighted));
    connect(m_scriptCombo, qOverload<int>(&QComboBox::activated), this, qOverload<int>(&FontDialog::scriptHighlighted));
    connect(m_styleList, &QListWidget::currentTextChanged, this, &FontDialog::styleHighlighted);
    connect(m_sizeList, &QListWidget::currentTextChanged, this, &FontDialog::sizeHighlighted);
    connect(m_sizeEdit, &QLineEdit::textChanged, this, &FontDialog::sizeChanged);
    connect(m_strikeOut, &QCheckBox::clicked, this, &FontDialog::updateSample);
    connect(m_underline, &QCheckBox::clicked, this, &FontDialog::updateSample);

    updateScripts();
    updateFamilies();
    if (m_familyList->count() > 0)
        selectRow(m_familyList, 0);
    for (QObject *watched : std::initializer_list<QObject *>{m_familyEdit, m_styleEdit, m_sizeEdit, m_familyList,
                                                             m_styleList, m_sizeList})
        watched->installEventFilter(this);
    for (QListWidget *list : {m_familyList, m_styleList, m_sizeList})
        list->viewport()->installEventFilter(this);
    m_familyEdit->setFocus();
}

QLineEdit *FontDialog::familyEdit() const { return m_familyEdit; }
QLineEdit *FontDialog::styleEdit() const { return m_styleEdit; }
QLineEdit *FontDialog::sizeEdit() const { return m_sizeEdit; }

void FontDialog::selectRow(QListWidget *list, int row)
{
    list->setCurrentRow(row);
    if (QListWidgetItem *item = list->item(row))
        list->scrollToItem(item);
}

void FontDialog::updateFamilies()
{
    QStringList families;
    for (const QString &family : QFontDatabase::families())
        if (!m_fixedPitchOnly || QFontDatabase::isFixedPitch(family))
            families << family;
    const QSignalBlocker blocker(m_familyList);
    m_familyList->clear();
    m_familyList->addItems(families);
    m_families = families;
}

void FontDialog::updateScripts()
{
    m_scriptCombo->clear();
    m_scriptNames.clear();
    m_scripts.clear();
    // The toolkit's writing systems stand for the scripts of the old font database.
    for (QFontDatabase::WritingSystem system : QFontDatabase::writingSystems()) {
        const QString name = QFontDatabase::writingSystemName(system);
        if (name.isEmpty())
            continue;
        m_scriptNames << name;
        m_scripts << int(system);
        m_scriptCombo->addItem(name);
    }
}

void FontDialog::familyHighlighted(int index)
{
    if (QListWidgetItem *item = m_familyList->item(index))
        familyHighlighted(item->text());
}

void FontDialog::familyHighlighted(const QString &family)
{
    m_familyEdit->setText(family);
    if (m_familyEdit->hasFocus())
        m_familyEdit->selectAll();
    m_family = family;
    if (m_scriptCombo->count() > 0)
        scriptHighlighted(m_scriptCombo->currentIndex() < 0 ? 0 : m_scriptCombo->currentIndex());
}

void FontDialog::scriptHighlighted(int index)
{
    if (index < 0 || index >= m_scriptNames.size())
        return;
    scriptHighlighted(m_scriptNames.at(index));
    m_sample->setText(QFontDatabase::writingSystemSample(QFontDatabase::WritingSystem(m_scripts.at(index))));
}

void FontDialog::scriptHighlighted(const QString &script)
{
    m_script = script;
    const QString style = m_style;
    updateStyles();
    const QList<QListWidgetItem *> same = m_styleList->findItems(style, Qt::MatchExactly);
    if (!same.isEmpty())
        selectRow(m_styleList, m_styleList->row(same.first()));
    else if (m_styleList->count() > 0)
        selectRow(m_styleList, 0);
}

void FontDialog::updateStyles()
{
    const QSignalBlocker blocker(m_styleList);
    m_styleList->clear();
    m_styleList->addItems(QFontDatabase::styles(m_family));
    m_styleList->setCurrentRow(-1);
}

void FontDialog::styleHighlighted(const QString &style)
{
    m_styleEdit->setText(style);
    if (m_styleEdit->hasFocus())
        m_styleEdit->selectAll();
    m_style = style;
    bool ok = false;
    const int size = m_size.toInt(&ok);
    updateSizes();
    int row = m_sizeList->count() - 1;
    for (int i = 0; i < m_sizeList->count(); ++i)
        if (!ok || m_sizeList->item(i)->text().toInt() >= size) {
            row = i;
            break;
        }
    if (row >= 0)
        selectRow(m_sizeList, row);
}

void FontDialog::updateSizes()
{
    const QSignalBlocker blocker(m_sizeList);
    m_sizeList->clear();
    QList<int> sizes = QFontDatabase::pointSizes(m_family, m_style);
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    for (int size : sizes)
        m_sizeList->addItem(QString::number(size));
    m_sizeList->setCurrentRow(-1);
}

void FontDialog::sizeHighlighted(const QString &size)
{
    {
        const QSignalBlocker blocker(m_sizeEdit);
        m_sizeEdit->setText(size);
    }
    if (m_sizeEdit->hasFocus())
        m_sizeEdit->selectAll();
    m_size = size;
    updateSample();
}

void FontDialog::sizeChanged(const QString &text)
{
    bool ok = false;
    text.toInt(&ok);
    if (text == m_size || !ok)
        return;
    m_size = text;
    updateSample();
}

QFont FontDialog::font() const
{
    bool ok = false;
    int size = m_size.toInt(&ok);
    if (!ok || size <= 0)
        size = 12;
    QFont font = QFontDatabase::font(m_family, m_style, size);
    font.setStrikeOut(m_strikeOut->isChecked());
    font.setUnderline(m_underline->isChecked());
    return font;
}

void FontDialog::setFont(const QFont &font)
{
    if (!m_families.isEmpty()) {
        const auto wanted = splitFoundry(font.family());
        int exact = -1;
        int sameName = -1;
        for (int i = 0; i < m_families.size() && exact < 0; ++i) {
            const auto entry = splitFoundry(m_families.at(i));
            if (entry.first.compare(wanted.first, Qt::CaseInsensitive) != 0)
                continue;
            if (entry.second == wanted.second)
                exact = i;
            else if (sameName < 0)
                sameName = i;
        }
        int row = exact >= 0 ? exact : sameName;
        // The face the font system puts in for a family the machine lacks ("Courier New").
        if (row < 0)
            row = int(m_families.indexOf(QFontInfo(font).family()));
        if (row < 0)
            for (const QString &fallback : {QApplication::font().family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()}) {
                row = int(m_families.indexOf(fallback));
                if (row >= 0)
                    break;
            }
        selectRow(m_familyList, row < 0 ? 0 : row);
        familyHighlighted(m_familyList->currentRow());
    }
    const QString style = QFontDatabase::styleString(font);
    const QList<QListWidgetItem *> styles = m_styleList->findItems(style, Qt::MatchExactly);
    if (!styles.isEmpty()) {
        selectRow(m_styleList, m_styleList->row(styles.first()));
    } else {
        // A style name the family does not use: the upright face of the font's weight.
        for (int i = 0; i < m_styleList->count(); ++i) {
            const QString candidate = m_styleList->item(i)->text();
            if (QFontDatabase::italic(m_family, candidate) == font.italic()
                && QFontDatabase::weight(m_family, candidate) == font.weight()) {
                selectRow(m_styleList, i);
                break;
            }
        }
    }
    const int points = font.pointSize();
    int row = m_sizeList->count() - 1;
    for (int i = 0; i < m_sizeList->count(); ++i)
        if (m_sizeList->item(i)->text().toInt() >= points) {
            row = i;
            break;
        }
    if (row >= 0)
        selectRow(m_sizeList, row);
    m_sizeEdit->setText(QString::number(points));
    m_strikeOut->setChecked(font.strikeOut());
    m_underline->setChecked(font.underline());
    updateSample();
}

void FontDialog::updateSample()
{
    const QFont chosen = font();
    m_sample->setFont(chosen);
    emit fontHighlighted(chosen);
}

void FontDialog::emitSelectedFont() { emit fontSelected(font()); }

QListWidget *FontDialog::listBelow(QObject *edit) const
{
    if (edit == m_familyEdit)
        return m_familyList;
    if (edit == m_styleEdit)
        return m_styleList;
    if (edit == m_sizeEdit)
        return m_sizeList;
    return nullptr;
}

QLineEdit *FontDialog::editAbove(QObject *list) const
{
    for (auto [l, e] : {std::pair<QListWidget *, QLineEdit *>{m_familyList, m_familyEdit},
                        {m_styleList, m_styleEdit}, {m_sizeList, m_sizeEdit}})
        if (list == l || list == l->viewport())
            return e;
    return nullptr;
}

bool FontDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (QListWidget *list = listBelow(watched)) {
            auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: {
                const int before = list->currentRow();
                QApplication::sendEvent(list, event);
                if (list->currentRow() != before)
                    static_cast<QLineEdit *>(watched)->selectAll();
                return true;
            }
            default:
                break;
            }
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (listBelow(watched))
            static_cast<QLineEdit *>(watched)->selectAll();
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (QLineEdit *edit = editAbove(watched))
            edit->setFocus();
    }
    return KestDialog::eventFilter(watched, event);
}

QFont FontDialog::getFont(bool *accepted, const QFont &initial, bool fixedPitchOnly, QWidget *parent,
                          const QString &name)
{
    FontDialog dialog(parent, name, true, fixedPitchOnly);
    dialog.setFont(initial);
    dialog.setCaption(QStringLiteral("Select Font"));
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (accepted)
        *accepted = ok;
    return ok ? dialog.font() : initial;
}

QFont FontDialog::getFont(bool *accepted, bool fixedPitchOnly, QWidget *parent, const QString &name)
{
    FontDialog dialog(parent, name, true, fixedPitchOnly);
    dialog.setCaption(QStringLiteral("Select Font"));
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (accepted)
        *accepted = ok;
    return ok ? dialog.font() : QApplication::font();
}

QFont defaultFixedFont(int pointSize)
{
    for (const char *family : {"Consolas", "Monospace", "Courier New", "courier"}) {
        QFont font(QString::fromLatin1(family), pointSize);
        if (QFontInfo(font).exactMatch())
            return font;
    }
    return QFont(QStringLiteral("Courier New"), pointSize);
}
