/*
 * Edits two numbers side by side in digit-only fields. A change of text is capped at 59 in
 * textChanged(), whether typed or set by code, and a field left empty becomes 0 in
 * editingFinished(). Both fields share these slots, which find the one concerned through sender().
 */
#include "TimeCtrl.h"

#include <QGridLayout>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"

TimeCtrl::TimeCtrl() : QWidget(nullptr)
{
    m_left = makeField();
    auto* separator = new QtMaterialLabel(tr(":"), nullptr);
    m_right = makeField();
    auto* grid = new QGridLayout;
    grid->addWidget(m_left, 0, 0);
    grid->addWidget(separator, 0, 1);
    grid->addWidget(m_right, 0, 2);
    grid->setRowStretch(1, 1);
    setLayout(grid);
}

QtMaterialLineEdit* TimeCtrl::makeField()
{
    auto* field = new QtMaterialLineEdit(nullptr);
    // Digits only: a time part is never negative.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), field));
    connect(field, &QLineEdit::textChanged, this, &TimeCtrl::textChanged);
    connect(field, &QLineEdit::editingFinished, this, &TimeCtrl::editingFinished);
    return field;
}

QString TimeCtrl::getText() const
{
    // Going through int drops leading zeros and reads an empty field as 0: "07" and "" give "7:0".
    return QString("%1:%2").arg(m_left->text().toInt()).arg(m_right->text().toInt());
}

void TimeCtrl::setText(QString text)
{
    // "%d:%d" as sscanf reads it: a missing or unreadable part stays 0.
    static const QRegularExpression pattern("^\\s*([+-]?\\d+)(?::\\s*([+-]?\\d+))?");
    const QRegularExpressionMatch match = pattern.match(text);
    const int minutes = match.hasMatch() ? match.captured(1).toInt() : 0;
    // For "5" the second group is empty and toInt() gives 0.
    const int seconds = match.hasMatch() ? match.captured(2).toInt() : 0;
    // "-3:75" ends as 0 and 59: the negative part is raised here, the large one is capped by
    // textChanged().
    m_left->setText(QString::number(qMax(0, minutes)));
    m_right->setText(QString::number(qMax(0, seconds)));
}

void TimeCtrl::textChanged(QString text)
{
    auto* field = qobject_cast<QtMaterialLineEdit*>(sender());
    // Setting 59 enters this slot again, where the test fails and the recursion ends.
    if (field && text.toInt() >= 60)
        field->setText(tr("59"));
}

void TimeCtrl::editingFinished()
{
    auto* field = qobject_cast<QtMaterialLineEdit*>(sender());
    // The validator accepts an empty text, so the signal still comes for an empty field.
    if (field && field->text().isEmpty())
        field->setText(tr("0"));
}
