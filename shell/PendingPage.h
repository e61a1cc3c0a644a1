#pragma once

#include "shell/MyDialog.h"

class QtMaterialLabel;

// Stands in for a page whose own class is not built yet: shows the page's title.
class PendingPage : public MyDialog
{
    Q_OBJECT

public:
    PendingPage(QString id, QString name, QWidget* parent = nullptr);

private:
    QtMaterialLabel* labelTitle;
};
