#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;
class QtMaterialSnackbar;

// Base of every dialog and of every page of the page area.
class MyDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MyDialog(QWidget* parent = nullptr);
    MyDialog(QString id, QString name, QWidget* parent = nullptr);
    ~MyDialog() override;

    QString getId() const;
    QString getName() const;
    void setName(QString name);

    virtual void startRefresh();

    // The dialog's own notice overlay.
    QtMaterialSnackbar* notices() const { return snackbar; }

    bool initializing;

signals:
    void signalsInformation(QString info);

public slots:
    void slotsInformation(QString info);

protected:
    // A page inside the main window is a child widget, not a window: Esc must not hide it
    // and Enter must not press a default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void init();

    QtMaterialSnackbar* snackbar;
    QString pageId;
    QString pageName;
};
