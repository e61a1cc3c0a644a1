#include "shell/MyDialog.h"

#include "material/QtMaterialSnackbar.h"

#include <QKeyEvent>
#include <QPalette>

MyDialog::MyDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
{
    init();
}

MyDialog::MyDialog(QString id, QString name, QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
{
    init();
    pageId = id;
    pageName = name;
}

void MyDialog::init()
{
    initializing = false;
    snackbar = new QtMaterialSnackbar(nullptr);
    snackbar->setParent(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(38, 52, 64));
    setPalette(pal);
    connect(this, &MyDialog::signalsInformation, this, &MyDialog::slotsInformation);
}

MyDialog::~MyDialog() = default;

QString MyDialog::getId() const
{
    return pageId;
}

QString MyDialog::getName() const
{
    return pageName;
}

void MyDialog::setName(QString name)
{
    pageName = name;
}

void MyDialog::startRefresh()
{
}

void MyDialog::slotsInformation(QString info)
{
    if (isVisible())
        snackbar->addMessage(info);
}

void MyDialog::keyPressEvent(QKeyEvent* event)
{
    if (!isWindow()) {
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Enter:
        case Qt::Key_Return:
            event->ignore();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}
