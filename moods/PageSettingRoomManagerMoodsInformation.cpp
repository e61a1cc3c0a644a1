/*
 * Edits one mood of a room and, on Save, copies the stored state of the ticked device groups into
 * the mood's own tables. Entering the page sets the mood and room ids that every later query uses,
 * and it may also reload the form from the stored row. Ticking a group first checks that the room
 * has such a device. Save checks the form, prepares the picture, writes all rows in one
 * transaction and only then puts the picture in place. Leaving the page deletes free commands
 * whose mood was never stored.
 */
#include "moods/PageSettingRoomManagerMoodsInformation.h"

#include <QEvent>
#include <QGridLayout>
#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "moods/DiyCommandStore.h"
#include "setup/IconStyleDlg.h"
#include "setup/SetupPageForm.h"
#include "setup/UserPicture.h"
#include "shell/ManagerItem.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

namespace {

// Also restored when the form is reset, so a new mood is saved with this name unless another
// picture is chosen.
const char* const kDefaultPicture = "moods_1";

// The climate number of a group (air_conditioner_no), -1 for the lights.
int climateNumber(int group)
{
    // Ac1 is 1 and gives 0, and FloorHeat2 is 4 and gives 3. captureClimate adds the 1 back to
    // find the checkbox.
    return group - 1;
}

// Reads every row of the query first, then inserts the values rowOf makes of each; false when
// the query or an insert fails.
bool copyRows(QSqlQuery query, const std::function<QVariantList(const QSqlQuery&)>& rowOf, const char* insert)
{
    // An inactive query means the select failed. Without this test a failure would look like a
    // room with no devices, and the mood would be saved without them.
    if (!query.isActive())
        return false;
    // An empty result is not an error: no insert runs and the function returns true.
    QList<QVariantList> rows;
    while (query.next())
        rows.append(rowOf(query));
    // Ends the select before the first insert, so no read statement stays open while the tables
    // are written.
    query.finish();
    for (const QVariantList& row : qAsConst(rows)) {
        // Rows inserted before the failure are not undone here. Save calls this inside its
        // transaction and does not commit after a false.
        if (!gl_sqlite3db.execDML(insert, row))
            return false;
    }
    return true;
}

} // namespace

PageSettingRoomManagerMoodsInformation::PageSettingRoomManagerMoodsInformation(QString id, QString name,
                                                                               QWidget* parent)
    : MyDialog(id, name, parent), ui(new SetupPageForm("PageSettingRoomManagerMoodsInformation"))
{
    ui->setupUi(this);

    // The widgets get this dialog as parent, so Qt deletes them with it. Only ui is deleted by
    // hand in the destructor.
    pushButtonSave = new QtMaterialFlatButton(tr("Save"), Material::RaisedPrimaryPreset, this);
    pushButtonSave->setIcon(QtMaterialTheme::icon("content", "save"));
    lineEditMoodName = new QtMaterialLineEdit(this);
    itemMoodIcon = new ManagerItem(9, 0, QString(), QString::fromLatin1(kDefaultPicture), false, QColor("#1F2933"),
                                   300, 160, this);

    // This array and the names below follow the order of the Group enum, since one index picks the
    // picture, the box, the notice and the stored flag.
    static const char* const pictureNames[GroupCount] = {
        ":/myImages/png/edit_room/icon-room-lighting.png", ":/myImages/png/edit_room/icon-room-ac.png",
        ":/myImages/png/edit_room/icon-room-ac.png", ":/myImages/png/edit_room/icon-room-floorheat.png",
        ":/myImages/png/edit_room/icon-room-floorheat.png"};
    const QString boxNames[GroupCount] = {tr("Light"), tr("AC 1"), tr("AC 2"), tr("Floor Heat 1"),
                                          tr("Floor Heat 2")};
    auto* deviceGrid = SetupPageForm::newGrid();
    for (int i = 0; i < GroupCount; ++i) {
        pictures[i] = new QtMaterialLabel(this);
        pictures[i]->setFixedSize(48, 48);
        pictures[i]->setScaledContents(true);
        pictures[i]->setPixmap(QPixmap(tr(pictureNames[i])));
        // The label is given no click handler of its own. The filter catches the press and toggles
        // the checkbox below the picture.
        pictures[i]->installEventFilter(this);
        checkBoxes[i] = new QtMaterialCheckBox(boxNames[i], this);
        checkBoxes[i]->setLabelPosition(QtMaterialCheckable::LabelLeft);
        deviceGrid->addWidget(pictures[i], 0, i);
        deviceGrid->addWidget(checkBoxes[i], 1, i);
    }
    // Row 2 holds no widget and takes the spare height, which keeps pictures and boxes together at
    // the top.
    deviceGrid->setRowStretch(2, 1);

    pushButtonExtraDiyCommand = new QtMaterialFlatButton(tr("Select"), Material::RaisedPrimaryPreset, this);

    auto* grid = SetupPageForm::newGrid();
    grid->addWidget(pushButtonSave, 0, 0, Qt::AlignRight);
    grid->addWidget(new QtMaterialLabel(tr("Mood Name"), this), 1, 0);
    grid->addWidget(lineEditMoodName, 2, 0);
    grid->addWidget(new QtMaterialLabel(tr("Mood Picture"), this), 3, 0);
    grid->addWidget(itemMoodIcon, 4, 0);
    grid->addWidget(new QtMaterialLabel(tr("Add Devices In Current State"), this), 5, 0);
    grid->addLayout(deviceGrid, 6, 0);
    grid->addWidget(new QtMaterialLabel(tr("Extra Diy Command"), this), 7, 0);
    grid->addWidget(pushButtonExtraDiyCommand, 8, 0);
    grid->setRowStretch(9, 1);
    setLayout(grid);

    connect(itemMoodIcon, &ManagerItem::signalsIconEdit, this,
            &PageSettingRoomManagerMoodsInformation::slotsIconEdit);
    // One slot serves all five boxes and finds out through sender() which of them changed.
    for (QtMaterialCheckBox* box : checkBoxes)
        connect(box, &QAbstractButton::toggled, this,
                &PageSettingRoomManagerMoodsInformation::checkBoxAddDevicesInCurrentState_toggled);
    connect(pushButtonExtraDiyCommand, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerMoodsInformation::pushButtonExtraDiyCommand_clicked);
    connect(pushButtonSave, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerMoodsInformation::pushButtonSave_clicked);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerMoodsInformation::slotsPageEnter);
    connect(&gl_socket, &BroadcastSocket::signalsPageRemoveMoodsInformation, this,
            &PageSettingRoomManagerMoodsInformation::slotsPageRemoveMoodsInformation);
}

PageSettingRoomManagerMoodsInformation::~PageSettingRoomManagerMoodsInformation()
{
    delete ui;
}

void PageSettingRoomManagerMoodsInformation::slotsPageEnter(QString mood_room_Id, QString resetPage)
{
    // The signal comes from a shared object, so a hidden page must ignore it or it would take over
    // ids meant for another page. This page must therefore be visible before the signal is sent.
    if (!isVisible())
        return;
    // The text holds the mood first and the room second: "3-12" gives mood 3 and room 12. A
    // missing or non-numeric part becomes 0.
    const QStringList ids = mood_room_Id.split('-');
    mood_id = ids.value(0).trimmed().toInt();
    room_id = ids.value(1).trimmed().toInt();
    diyCommands.clear();

    // With 0 or text that is no number, the typed name, picture and ticks stay as they are, and
    // only the ids and the free commands are renewed.
    if (resetPage.trimmed().toInt() > 0) {
        // Stays false unless a row is found below. Save uses it to choose between insert and
        // update.
        existing = false;
        pendingPicture = QImage();
        itemMoodIcon->setPreview(QImage());
        lineEditMoodName->setText(QString());
        itemMoodIcon->setIconName(QString::fromLatin1(kDefaultPicture));
        // Unchecking makes the toggle slot return at once, so the reset shows no notices.
        for (QtMaterialCheckBox* box : checkBoxes)
            box->setChecked(false);

        QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_mood where mood_id=? and room_id=?",
                                                 {mood_id, room_id});
        if (query.isActive() && query.next()) {
            existing = true;
            lineEditMoodName->setText(query.value("mood_name").toString());
            itemMoodIcon->setIconName(query.value("mood_icon_name").toString());
            // The flags are copied out before any box is set, because setting a box runs another
            // query and the select should be finished by then.
            const bool flags[GroupCount] = {
                query.value("light_bool").toInt() > 0, query.value("ac1_bool").toInt() > 0,
                query.value("ac2_bool").toInt() > 0, query.value("floor_heat1_bool").toInt() > 0,
                query.value("floor_heat2_bool").toInt() > 0};
            query.finish();
            // checking runs the refusal, so a group that left the room is unchecked again
            for (int i = 0; i < GroupCount; ++i)
                checkBoxes[i]->setChecked(flags[i]);
        }
    }
    updatelist();
}

// Reads the free commands for the current ids, so mood_id and room_id must be set first.
void PageSettingRoomManagerMoodsInformation::updatelist()
{
    loadDiyCommands(diyCommands, mood_id, room_id);
}

void PageSettingRoomManagerMoodsInformation::checkBoxAddDevicesInCurrentState_toggled(bool checked)
{
    // Unchecking needs no device. This return also ends the nested call that the refusal below
    // causes.
    if (!checked)
        return;
    // Outside a signal sender() matches no box, so a direct call leaves -1 and does nothing.
    int group = -1;
    for (int i = 0; i < GroupCount; ++i)
        if (sender() == checkBoxes[i])
            group = i;
    if (group < 0)
        return;

    static const char* const notices[GroupCount] = {"Please add light", "Please add ac 1", "Please add ac 2",
                                                    "Please add floor heat 1", "Please add floor heat 2"};
    // Lights have a table of their own. Air conditioners and floor heating share one and differ by
    // number, so FloorHeat1 looks for number 2.
    const bool present =
        group == Light
            ? isRecordExist("select id from tbl_light where room_id=?", {room_id})
            : isRecordExist("select id from tbl_air_conditioner where room_id=? and air_conditioner_no=?",
                            {room_id, climateNumber(group)});
    if (present)
        return;
    emit gl_socket.signalsInformation(tr(notices[group]));
    // This fires the slot again with false, which returns at its first test.
    checkBoxes[group]->setChecked(false);
}

bool PageSettingRoomManagerMoodsInformation::eventFilter(QObject* watched, QEvent* event)
{
    // The press is not consumed: the base class still receives it. Toggling the box rather than
    // setting a flag sends a picture click through the same device test.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < GroupCount; ++i)
            if (watched == pictures[i])
                checkBoxes[i]->toggle();
    }
    return MyDialog::eventFilter(watched, event);
}

void PageSettingRoomManagerMoodsInformation::slotsIconEdit(QString iconName)
{
    QString chosen;
    QImage picked;
    // A gallery picture replaces the stored one only on Save.
    const IconStyleDlg::Source source =
        IconStyleDlg::choosePicture(this, QString::asprintf("photo_Mood_%d", mood_id), 5, chosen, picked);
    // A built-in picture counts only when it is another one.
    if (source == IconStyleDlg::Source::Gallery ||
        (source == IconStyleDlg::Source::BuiltIn && !chosen.isEmpty() && chosen != iconName)) {
        // Assigned for both sources. If a built-in choice leaves picked null, a gallery picture
        // chosen earlier is dropped and Save writes no picture file.
        pendingPicture = picked;
        itemMoodIcon->setPreview(picked);
        itemMoodIcon->setIconName(chosen);
    }
}

void PageSettingRoomManagerMoodsInformation::pushButtonExtraDiyCommand_clicked()
{
    // The two ids travel as separate texts here, mood first, and not joined by a dash as this page
    // receives them.
    emit gl_socket.signalsPageIdChanged(tr("Diy Command"), tr("Diy Command"), QString::asprintf("%d", mood_id),
                                        QString::asprintf("%d", room_id));
}

void PageSettingRoomManagerMoodsInformation::pushButtonSave_clicked()
{
    const QString name = lineEditMoodName->text();
    bool anyGroup = false;
    for (QtMaterialCheckBox* box : checkBoxes)
        anyGroup = anyGroup || box->isChecked();
    // A name alone is not enough. A name with no ticks but one free command passes, while a name
    // with neither is refused before anything is written.
    if (name.isEmpty() || (!anyGroup && diyCommands.isEmpty())) {
        emit gl_socket.signalsInformation(tr("Please input the complete content!"));
        return;
    }

    // The chosen picture is written beside the project, and takes the old one's place only
    // once the mood row is stored.
    QSaveFile picture;
    // QSaveFile writes to a temporary file and replaces the target only on commit(). Any return
    // before that leaves the old picture untouched.
    if (!pendingPicture.isNull()) {
        const UserPictureResult prepared = prepareUserImage(picture, pendingPicture, itemMoodIcon->getIconName());
        if (prepared != UserPictureResult::Stored) {
            emit gl_socket.signalsInformation(userPictureNotice(prepared));
            return;
        }
    }

    bool stored = false;
    {
        // The chain stops at the first failure, so commit() is reached only when every step
        // worked. captureLights clears its own old rows. The climate rows of all groups are
        // cleared once here, because captureClimate only inserts. The inner block ends the
        // transaction before any signal is sent.
        StoreTransaction transaction;
        stored = transaction.isActive() && storeMood(name, itemMoodIcon->getIconName()) && captureLights()
                 && gl_sqlite3db.execDML("delete from tbl_mood_air_conditioner_status where room_id=? and mood_id=?",
                                         {room_id, mood_id});
        // Runs through climate numbers 0 to 3 and stops as soon as one copy fails.
        for (int group = Ac1; stored && group < GroupCount; ++group)
            stored = captureClimate(climateNumber(group));
        stored = stored && writeDiyCommands(diyCommands, mood_id, room_id) && transaction.commit();
    }
    if (!stored) {
        emit gl_socket.signalsInformation(tr("Failed to save the mood!"));
        return;
    }
    // Set as soon as the row is committed. If the picture then fails, the next Save updates this
    // row instead of inserting a second one.
    existing = true;
    if (!pendingPicture.isNull()) {
        // The mood is already stored at this point. On failure the page stays open and
        // pendingPicture is kept, so pressing Save again retries the picture.
        if (!picture.commit()) {
            emit gl_socket.signalsInformation(userPictureNotice(UserPictureResult::NotWritten));
            return;
        }
        pendingPicture = QImage();
        itemMoodIcon->setPreview(QImage());
    }
    emit gl_socket.signalsPageIdChanged(tr("Edit Room"), tr("Edit Room"), QString::asprintf("%d", room_id), "0");
}

bool PageSettingRoomManagerMoodsInformation::storeMood(const QString& name, const QString& picture)
{
    // Records whether the mood has free commands at all; the commands themselves are written by
    // writeDiyCommands.
    const int diy = diyCommands.isEmpty() ? 0 : 1;
    QVariantList flags;
    // The box order must match the column order in both statements: light, ac1, ac2, floor_heat1,
    // floor_heat2.
    for (QtMaterialCheckBox* box : checkBoxes)
        flags << (box->isChecked() ? 1 : 0);
    // Twelve values are bound by position: name and picture, five flags, 0 for curtain, 0 for
    // audio, the diy flag, then room and mood for the where clause. The insert also binds twelve,
    // but starts with the mood id.
    if (existing)
        return gl_sqlite3db.execDML("update tbl_mood set mood_name=?,mood_icon_name=?,light_bool=?,ac1_bool=?,"
                                    "ac2_bool=?,floor_heat1_bool=?,floor_heat2_bool=?,curtain_bool=?,audio_bool=?,"
                                    "diy_bool=? where room_id=? and mood_id=?",
                                    QVariantList{name, picture} + flags + QVariantList{0, 0, diy, room_id, mood_id});
    return gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,ac1_bool,ac2_bool,"
                                "floor_heat1_bool,floor_heat2_bool,curtain_bool,audio_bool,diy_bool,room_id) "
                                "values(?,?,?,?,?,?,?,?,?,?,?,?)",
                                QVariantList{mood_id, name, picture} + flags + QVariantList{0, 0, diy, room_id});
}

bool PageSettingRoomManagerMoodsInformation::captureLights()
{
    // Runs even when Light is not ticked, so unticking it removes the states captured by an
    // earlier Save.
    if (!gl_sqlite3db.execDML("delete from tbl_mood_light_status where room_id=? and mood_id=?", {room_id, mood_id}))
        return false;
    if (!checkBoxes[Light]->isChecked())
        return true;
    // Builds the 15 values in the exact order of the insert's columns, since they are bound by
    // position. A new column must be added here, in the column list and as a placeholder. An empty
    // number column is stored as 0.
    const auto rowOf = [this](const QSqlQuery& query) {
        QVariantList row{mood_id};
        for (const char* column : {"light_id", "light_type"})
            row << query.value(column).toInt();
        row << query.value("light_remark").toString();
        for (const char* column : {"subnet_id", "device_id", "channel"})
            row << query.value(column).toInt();
        row << query.value("icon_name_of_light_on").toString() << query.value("icon_name_of_light_off").toString();
        for (const char* column : {"brightness", "us_id", "fade", "rgb", "original_type"})
            row << query.value(column).toInt();
        row << room_id;
        return row;
    };
    // The values come from the light table as it stands at Save; no device is asked for its state
    // here.
    return copyRows(
        gl_sqlite3db.execQuery("select * from tbl_light where room_id=? order by light_id asc", {room_id}),
        rowOf,
        "insert into tbl_mood_light_status(mood_id,light_id,light_type,light_remark,"
        "subnet_id,device_id,channel,icon_name_of_light_on,icon_name_of_light_off,"
        "brightness,us_id,fade,rgb,original_type,room_id) "
        "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
}

bool PageSettingRoomManagerMoodsInformation::captureClimate(int airConditionerNo)
{
    // Number 0 belongs to box 1 and number 3 to box 4. An unticked group counts as success and
    // simply has no rows, as Save has already deleted the old ones.
    if (!checkBoxes[airConditionerNo + 1]->isChecked())
        return true;
    // Yields 18 values in the order of the insert below: the mood, two numbers, the remark,
    // thirteen numbers and the room.
    const auto rowOf = [this](const QSqlQuery& query) {
        QVariantList row{mood_id};
        for (const char* column : {"air_conditioner_no", "air_conditioner_type"})
            row << query.value(column).toInt();
        row << query.value("remark").toString();
        for (const char* column :
             {"subnet_id", "device_id", "channel", "status", "mode", "speed", "current_temperature",
              "current_cool_temperature", "current_heat_temperature", "current_auto_temperature",
              "current_dry_temperature", "temperature_unit", "original_type"})
            row << query.value(column).toInt();
        row << room_id;
        return row;
    };
    return copyRows(
        gl_sqlite3db.execQuery("select * from tbl_air_conditioner where room_id=? and air_conditioner_no=?",
                               {room_id, airConditionerNo}),
        rowOf,
        "insert into tbl_mood_air_conditioner_status(mood_id,air_conditioner_no,air_conditioner_type,remark,"
        "subnet_id,device_id,channel,status,mode,speed,current_temperature,current_cool_temperature,"
        "current_heat_temperature,current_auto_temperature,current_dry_temperature,temperature_unit,"
        "original_type,room_id) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
}

void PageSettingRoomManagerMoodsInformation::slotsPageRemoveMoodsInformation()
{
    // Zero means that no mood is open, so a repeated signal does nothing.
    if (mood_id <= 0)
        return;
    // Without a mood row the commands belong to nothing, and a later mood given the same id in
    // this room would load them. A stored mood keeps its commands.
    if (!isRecordExist("select * from tbl_mood where room_id=? and mood_id=?", {room_id, mood_id}))
        gl_sqlite3db.execDML("delete from tbl_mood_command where room_id=? and mood_id=?", {room_id, mood_id});
    // Cleared only now because the delete above still needs the id.
    mood_id = 0;
    // A picture chosen but not saved is dropped with the page.
    pendingPicture = QImage();
    itemMoodIcon->setPreview(QImage());
}
