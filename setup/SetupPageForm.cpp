#include "setup/SetupPageForm.h"

#include <QDialog>

void SetupPageForm::setupUi(QDialog* page) const
{
    if (page->objectName().isEmpty())
        page->setObjectName(QString::fromLatin1(m_className));
    page->resize(400, 300);
    page->setWindowTitle(QStringLiteral("Dialog"));
}
