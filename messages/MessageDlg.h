#pragma once

#include "messages/MessageFormDlg.h"
#include "store/Records.h"

class QtMaterialFlatButton;

// Shows one logged panel message and stores its handling: status, remark and time.
class MessageDlg : public MessageFormDlg
{
    Q_OBJECT

public:
    explicit MessageDlg(QWidget* parent = nullptr);
    ~MessageDlg() override;

    messageRecord record;

    // Fills the controls from record; call after record is written, before the run.
    void initDlgCtrl();

    QtMaterialFlatButton* okButton() const { return pushButtonOk; }
    QtMaterialFlatButton* cancelButton() const { return pushButtonCancel; }

public slots:
    void pushButtonOk_clicked();

private:
    QString picturePath(const QString& iconName) const override;

    QtMaterialFlatButton* pushButtonOk;
    QtMaterialFlatButton* pushButtonCancel;
};
