#pragma once

#include <QString>
#include <functional>

#include "items/DeviceItem.h"
#include "store/Records.h"

class ColorLabel;
class LightSliderCtrl;
class QGridLayout;
class QTimer;
class QtMaterialIconButton;
class QtMaterialLabel;

// The tile of one light (500 x 320): its name, its on or off picture and the controls of its
// kind. Kinds (light_type): 0 on/off, 1 dimmer, 2 colour from red, green, blue (and white)
// channel rows, 6 colour by hue, saturation and brightness on one channel, 7 scene area,
// 8 DT8 tunable white. A press on the tile switches the light; a press on the colour circle of
// a colour light opens the colour dialog.
class LightItem : public DeviceItem
{
    Q_OBJECT

public:
    LightItem(light record, bool alwaysActive, QWidget* parent = nullptr);
    ~LightItem() override;

    // A copy of the record with the state last read from the device or set on it.
    light getLight() const;

    void getStatus(int ms) override;
    void generateLog() override;

    // True when the light counts as on (any row of a type 2 light above 0).
    bool isOn() const;
    // ":/myImages/png/light/" + name, ".png" appended when missing.
    static QString picturePath(const QString& name);
    QString currentPicture() const { return m_picture; }
    bool offlineShown() const;

    // Child widgets (null where the kind has none).
    LightSliderCtrl* levelSliderCtrl() const { return levelSlider; }
    LightSliderCtrl* temperatureSliderCtrl() const { return colourTemperatureSlider; }
    ColorLabel* colorLabelWidget() const { return colorLabel; }
    QtMaterialLabel* nameLabelWidget() const { return nameLabel; }
    QtMaterialLabel* iconLabelWidget() const { return iconLabel; }
    QtMaterialIconButton* sceneReduceButton() const { return pushButtonSceneReduce; }
    QtMaterialIconButton* sceneAddButton() const { return pushButtonSceneAdd; }

public slots:
    void updateStatus();
    void stopRefresh() override;
    void slotsLightStatus(int brightness);
    void valueChanged(int value);
    void pushButtonSceneReduce_clicked();
    void pushButtonSceneAdd_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    void sendQuery() override;
    void sendSetCommand() override;
    void handleReply(const ReplyFrame& reply) override;
    void onGiveUp() override;
    QString deviceName() const override;
    QVector<CommandPart> commandParts() const override;
    void onSuperseded() override;
    bool onPartsSuperseded(const QVector<CommandTarget>& taken) override;
    void onProjectClosed() override;
    bool followsDeviceWhileHidden() const override { return true; }
    bool logNameShared() const override;

private:
    // DT8 commands waiting for their confirmation.
    enum Dt8Pending : quint8 { Dt8Level = 0x01, Dt8Temperature = 0x02 };

    void buildControls();
    void showOffline(bool shown);
    // Shows the confirmed levels again in place of unconfirmed ones.
    void showConfirmed();
    // The device answered: the offline marks go.
    void markOnline();
    void openColorDialog();
    // Before a change of the user's on a colour light, whose command sets brightness, hue and
    // saturation together: each takes the newest value, the one a running command of the light
    // sends (another tile's, a retired one's too), else what the light confirmed.
    void takeNewest();

    // Rows of the record taking part in the cycle (the white row of a type 2 light only
    // when it is configured).
    int rowCount() const;
    bool hasWhiteRow() const;
    bool rowAsksVersion(int row) const;
    bool rowIsFrom(int row, const ReplyFrame& reply) const;
    bool allRowsAnswered() const;
    int firstRowWithout(quint8 bits) const;
    int firstVersionToAsk() const;
    void askChannelStatus(int row);
    // The colour state of a type 6 light.
    void askColour();
    // The reply, telling `value` for target, may tell the state from before the newest command
    // for it (see StateReads): it is not taken there, and the tile reads again. A confirmation
    // (`confirmation`) is weighed by olderConfirmation.
    bool answersOlderRead(const ReplyFrame& reply, const CommandTarget& target, quint64 value,
                          bool confirmation = false);
    // The name a row's level has among the values frames reported.
    QString rowValue(int row) const;

    void onVersion(const ReplyFrame& reply);
    void onChannelStatus(const ReplyFrame& reply);
    void onSetConfirmed(const ReplyFrame& reply);
    void onDt8Confirmed(const ReplyFrame& reply);
    void onSceneConfirmed(const ReplyFrame& reply);
    void onColour(const ReplyFrame& reply, bool confirmation);
    // A row of the running command that has not gone out yet: no confirmation answers it.
    bool rowWaits(int row) const;
    // Takes the level levelOf finds for each row the reply is from: row 0 of an on/off or
    // dimmer light (which is then done), or every row of a type 2 light.
    void takeRowLevels(const ReplyFrame& reply, bool setPath,
                       const std::function<bool(int row, int& level)>& levelOf);
    // The bus targets of a row's channel, a tunable white's colour temperature, a scene area.
    CommandTarget rowTarget(int row) const;
    CommandTarget temperatureTarget() const;
    CommandTarget sceneTarget() const;
    // After rows of a type 2 light answered: finish when all did, show, ask the next row.
    void rowsAnswered(bool setPath, bool advanced);
    // What the rows reported and nothing logged yet goes to the log (the cycle ended).
    void logUnlogged();

    // tbl_light statements; a failing one gives a notice.
    void storeVersion(int row);
    void storeBrightness(int row, int value);
    bool store(const QString& sql, const QVariantList& values);

    light record;
    bool ready = true;
    quint8 dt8Pending = 0;
    // Rows of a type 2 light confirmed while the tile's command went on, not logged yet.
    bool rowsUnlogged = false;
    // Rows of a type 2 light a state read reported, not logged yet: the read is logged once
    // every row reported (its rows may sit on several modules) or its cycle ended.
    quint8 rowsRead = 0;
    // The levels as the device last reported or confirmed them (what tbl_light holds).
    int confirmed[4] = {0, 0, 0, 0};
    QString m_picture;

    QTimer* displayTimer;
    QtMaterialLabel* offlineIcon;
    QtMaterialLabel* offlineLabel;
    QtMaterialLabel* nameLabel;
    QtMaterialLabel* iconLabel;
    LightSliderCtrl* levelSlider = nullptr;
    LightSliderCtrl* colourTemperatureSlider = nullptr;
    ColorLabel* colorLabel = nullptr;
    QtMaterialIconButton* pushButtonSceneReduce = nullptr;
    QtMaterialLabel* scenePicture = nullptr;
    QtMaterialIconButton* pushButtonSceneAdd = nullptr;
    QGridLayout* controlGrid = nullptr;
};
