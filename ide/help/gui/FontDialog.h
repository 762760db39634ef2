// The IDE's font chooser: family, style and size lists with a line edit above each, strike-out
// and underline, the writing system and a live sample, in the kit's dialog frame; and the IDE's
// default monospace font. The font database is the toolkit's, so which families, styles and
// sizes it offers depends on the machine.
#pragma once

#include "kit/KestDialog.h"

#include <QFont>
#include <QList>
#include <QStringList>

class KestLineEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

class FontDialog : public KestDialog {
    Q_OBJECT
public:
    FontDialog(QWidget *parent = nullptr, const QString &name = QString(), bool modal = true,
               bool fixedPitchOnly = false);

    // The chosen font when OK was pressed (`accepted` true); otherwise the initial font, or the
    // toolkit's default font without one.
    static QFont getFont(bool *accepted, const QFont &initial, bool fixedPitchOnly = false, QWidget *parent = nullptr,
                         const QString &name = QString());
    static QFont getFont(bool *accepted, bool fixedPitchOnly = false, QWidget *parent = nullptr,
                         const QString &name = QString());

    void setFont(const QFont &font);
    QFont font() const;

    QStringList families() const { return m_families; }
    QLineEdit *familyEdit() const;
    QLineEdit *styleEdit() const;
    QLineEdit *sizeEdit() const;
    QListWidget *familyList() const { return m_familyList; }
    QListWidget *styleList() const { return m_styleList; }
    QListWidget *sizeList() const { return m_sizeList; }
    QComboBox *scriptCombo() const { return m_scriptCombo; }
    QLineEdit *sample() const { return m_sample; }
    QString currentSize() const { return m_size; }

signals:
    void fontSelected(const QFont &font);
    void fontHighlighted(const QFont &font);

protected slots:
    void sizeChanged(const QString &text);

public slots:
    void familyHighlighted(const QString &family);
    void familyHighlighted(int index);
    void scriptHighlighted(const QString &script);
    void scriptHighlighted(int index);
    void styleHighlighted(const QString &style);
    void sizeHighlighted(const QString &size);
    void updateSample();
    void emitSelectedFont();

protected:
    virtual void updateFamilies();
    virtual void updateStyles();
    virtual void updateSizes();
    virtual void updateScripts();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *listBelow(QObject *edit) const;
    QLineEdit *editAbove(QObject *list) const;
    static void selectRow(QListWidget *list, int row);

    KestLineEdit *m_familyEdit;
    QListWidget *m_familyList;
    KestLineEdit *m_styleEdit;
    QListWidget *m_styleList;
    KestLineEdit *m_sizeEdit;
    QListWidget *m_sizeList;
    QCheckBox *m_strikeOut;
    QCheckBox *m_underline;
    QLineEdit *m_sample;
    QComboBox *m_scriptCombo;
    QString m_family;
    QString m_script;
    QString m_style;
    QString m_size;
    QStringList m_families;
    QStringList m_scriptNames;
    QList<int> m_scripts;
    bool m_fixedPitchOnly;
};

// The first of "Consolas", "Monospace", "Courier New" and "courier" that the toolkit matches
// exactly at the size (-1: the default size); else "Courier New", which fontconfig maps to a
// metric-compatible face.
QFont defaultFixedFont(int pointSize);
