#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QGridLayout;
class QWidget;
class QtMaterialComboBox;
class QtMaterialLabel;
class QtMaterialLineEdit;

// The fields of a message log row as the alarm pop-up and the message editor show them:
// the message picture, four read-only texts, the status choice and the remark.
struct MessageFormFields
{
    QtMaterialLabel* picture;
    QtMaterialLineEdit* recvTime;
    QtMaterialLineEdit* room;
    QtMaterialLineEdit* panel;
    QtMaterialLineEdit* message;
    QtMaterialComboBox* status;
    QtMaterialLineEdit* remark;
};

// Creates the fields as children of owner; the picture is a square of pictureSide pixels.
MessageFormFields createMessageFormFields(QWidget* owner, int pictureSide);

// The picture over one captioned row per field, then the extra rows (caption, widget),
// with the stretch below the last row.
QGridLayout* messageFormLayout(QWidget* owner, const MessageFormFields& fields,
                               const QList<QPair<QString, QWidget*>>& extraRows = {});
