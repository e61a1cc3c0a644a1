/*
 * Hands the main window a function that builds the message bar under a given parent.
 */
#include "messages/MessageRegistration.h"

#include "messages/MessageBar.h"
#include "shell/MainWindow.h"

namespace {

QWidget* createMessageBar(QWidget* parent)
{
    return new MessageBar(parent);
}

} // namespace

void registerMessageBar()
{
    MainWindow::setMessageBarFactory(&createMessageBar);
}
