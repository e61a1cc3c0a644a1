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

    // Shown as a window with a text field, it takes the keys in that field (see prepareKeys).
    void setVisible(bool visible) override;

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
    // In a dialog with a text field, what is typed is never lost: the keys go to the first
    // text field when it opens, and Return presses only a button the dialog made its default
    // (never one Qt picked, a Cancel, say).
    void prepareKeys();

    QtMaterialSnackbar* snackbar;
    QString pageId;
    QString pageName;
};
