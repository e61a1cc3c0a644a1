/*
 * Creates the message fields and arranges them in a grid in two separate steps, so a dialog can
 * keep the field pointers and add rows of its own. createMessageFormFields comes first, because
 * messageFormLayout creates only the captions and places the widgets it is given. The returned
 * grid belongs to no widget until the caller installs it on one.
 */
#include "messages/MessageForm.h"

#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "messages/MessageLookups.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPixmap>

namespace {

// Disabled rather than set read-only, so the field takes no keyboard focus either.
QtMaterialLineEdit* readOnlyEdit(QWidget* owner)
{
    auto* edit = new QtMaterialLineEdit(owner);
    edit->setEnabled(false);
    return edit;
}

} // namespace

MessageFormFields createMessageFormFields(QWidget* owner, int pictureSide)
{
    MessageFormFields fields;
    fields.picture = new QtMaterialLabel(owner);
    fields.picture->setFixedSize(pictureSide, pictureSide);
    fields.picture->setScaledContents(true);
    fields.picture->setPixmap(QPixmap(":/myImages/png/message/message_01.png"));
    fields.recvTime = readOnlyEdit(owner);
    fields.room = readOnlyEdit(owner);
    fields.panel = readOnlyEdit(owner);
    fields.message = readOnlyEdit(owner);
    fields.status = new QtMaterialComboBox(owner);
    fields.status->setEditable(false);
    // MessageFormDlg selects the status by searching for its text, so these items must match the
    // looked-up status names.
    fields.status->addItems(messageStatusNames());
    fields.remark = new QtMaterialLineEdit(owner);
    return fields;
}

QGridLayout* messageFormLayout(QWidget* owner, const MessageFormFields& fields,
                               const QList<QPair<QString, QWidget*>>& extraRows)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("MessageForm", text); };
    QList<QPair<QString, QWidget*>> rows = {
        {tr("Recv Time:"), fields.recvTime},       {tr("Room Name:"), fields.room},
        {tr("Panel Name:"), fields.panel},         {tr("Message Name:"), fields.message},
        {tr("Message Status:"), fields.status},    {tr("Message Remark:"), fields.remark}};
    rows += extraRows;

    auto* form = new QGridLayout();
    form->setSizeConstraint(QLayout::SetNoConstraint);
    form->setSpacing(20);
    form->addWidget(fields.picture, 0, 0, 1, 2, Qt::AlignCenter);
    // Grid row 0 holds the picture, so field i goes to row i + 1: the remark is in row 6, the
    // first extra row in row 7.
    for (int i = 0; i < rows.size(); ++i) {
        form->addWidget(new QtMaterialLabel(rows.at(i).first, owner), i + 1, 0);
        form->addWidget(rows.at(i).second, i + 1, 1);
    }
    form->setRowStretch(rows.size() + 1, 1);
    return form;
}
