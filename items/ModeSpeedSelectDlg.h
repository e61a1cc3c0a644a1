#pragma once

#include <QList>

#include "shell/MyDialog.h"

class ModeSpeedItem;
class QtMaterialGroupBox;
class QtMaterialIconButton;

namespace Ui {
class ModeSpeedSelectDlg;
}

// The picker of an air-conditioner mode (kind 0) or fan speed (kind 1): four round tiles in
// one column; pressing one accepts the dialog with its value, the close icon rejects it.
// Use: construct, set kind, initDlgCtrl(), exec(), read value when accepted.
class ModeSpeedSelectDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit ModeSpeedSelectDlg(QWidget* parent = nullptr);
    ~ModeSpeedSelectDlg() override;

    // Builds the four tiles of the current kind.
    void initDlgCtrl();

    // Test seam: the next picker run with exec() presses the tile of this value as soon as
    // it runs; kAnswerClose (or a value no tile has) presses the close icon. Answers queue up.
    static constexpr int kAnswerClose = -1;
    static void answerNext(int value);
    static void clearAnswers();

    int exec() override;

    QList<ModeSpeedItem*> tiles() const { return m_tiles; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }

    int value;
    int kind;

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotsEdit(int value);

private:
    QtMaterialGroupBox* groupBox;
    Ui::ModeSpeedSelectDlg* ui;
    QtMaterialIconButton* pushButtonClose;
    QList<ModeSpeedItem*> m_tiles;

    static QList<int> answers;
};
