/*
 * Shows the page id as a centred heading; the name goes only to the base class.
 */
#include "shell/PendingPage.h"

#include "material/QtMaterialLabel.h"
#include "material/QtMaterialStyle.h"

#include <QVBoxLayout>

PendingPage::PendingPage(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
{
    labelTitle = new QtMaterialLabel(id, this);
    labelTitle->setFontType(Material::FontH5);
    labelTitle->setAlignment(Qt::AlignCenter);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(labelTitle);
    // Takes up the spare height, which keeps the heading at the top.
    layout->addStretch(1);
}
