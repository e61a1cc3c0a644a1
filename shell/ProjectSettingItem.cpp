/*
 * Builds a project row from child widgets in two nested grids and reports presses and deletions by
 * project name. The label's text is the only copy of that name: the getter and both signals read
 * it back from there.
 */
#include "ProjectSettingItem.h"

#include <QGridLayout>

#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialStyle.h"
#include "material/QtMaterialTheme.h"

ProjectSettingItem::ProjectSettingItem(QString const& projectName, bool current, QWidget* parent)
    : DynamicWidget(QColor(61, 83, 102), parent)
{
    setFixedHeight(60);
    m_check = new QtMaterialCheckBox("", nullptr);
    auto* picture = new QtMaterialLabel(nullptr);
    picture->setFixedSize(24, 24);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(tr(":/myImages/png/icon-navigation-home.png")));
    m_name = new QtMaterialLabel(projectName, nullptr);
    m_name->setFontType(Material::FontH6);

    auto* inner = new QGridLayout;
    inner->setSpacing(20);
    inner->addWidget(m_check, 0, 0);
    inner->addWidget(picture, 0, 1);
    inner->addWidget(m_name, 0, 2);
    // The empty column 3 takes the spare width, which keeps check box, picture and name together
    // at the left.
    inner->setColumnStretch(3, 1);

    auto* outer = new QGridLayout;
    outer->setSpacing(20);
    outer->addLayout(inner, 0, 0);
    // The current project's row gets no button, so deleteButton() returns null there and callers
    // must check it.
    if (!current) {
        m_delete = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), nullptr);
        m_delete->setColor(QColor(0xFF, 0x00, 0x00));
        outer->addWidget(m_delete, 0, 1, Qt::AlignRight);
        connect(m_delete, &QtMaterialIconButton::clicked, this, &ProjectSettingItem::slotsDelete);
    }
    // The widgets were made without a parent; setLayout makes this row their parent, and so their
    // owner.
    setLayout(outer);
    connect(this, &DynamicWidget::signalsPressed, this, &ProjectSettingItem::slotsPressed);
}

QString ProjectSettingItem::getProjectName() const
{
    return m_name->text();
}

bool ProjectSettingItem::getProjectState() const
{
    return m_check->isChecked();
}

void ProjectSettingItem::slotsPressed()
{
    emit signalsProjectEdit(m_name->text());
}

void ProjectSettingItem::slotsDelete()
{
    emit signalsProjectDelete(m_name->text());
}
