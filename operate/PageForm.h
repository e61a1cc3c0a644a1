#pragma once

#include <QMetaObject>
#include <QWidget>

// The empty form of a page: object name, initial size and window title.
class PageForm
{
public:
    explicit PageForm(const char* className) : name(className) {}
    void setupUi(QWidget* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QString::fromLatin1(name));
        page->resize(400, 300);
        page->setWindowTitle(QStringLiteral("Dialog"));
        QMetaObject::connectSlotsByName(page);
    }

private:
    const char* name;
};
