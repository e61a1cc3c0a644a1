#pragma once

#include <QWidget>

class QtMaterialLineEdit;

// Minutes and seconds in two fields, read and written as "%d:%d"; each field holds 0-59.
class TimeCtrl : public QWidget
{
    Q_OBJECT

public:
    TimeCtrl();

    QString getText() const;
    void setText(QString text);
    QtMaterialLineEdit* leftField() const { return m_left; }
    QtMaterialLineEdit* rightField() const { return m_right; }

private slots:
    void textChanged(QString text);
    void editingFinished();

private:
    QtMaterialLineEdit* makeField();

    QtMaterialLineEdit* m_left;
    QtMaterialLineEdit* m_right;
};
