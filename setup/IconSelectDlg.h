#pragma once

#include "shell/MyDialog.h"

#include <QList>
#include <QStringList>

class ManagerItem;
class QGridLayout;
class QtMaterialGroupBox;
class QtMaterialIconButton;

// The built-in picture picker: one tile per picture of a family; pressing a tile chooses it.
class IconSelectDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit IconSelectDlg(QWidget* parent = nullptr);
    ~IconSelectDlg() override;

    // Builds the tiles of the family iconType.
    void initDlgCtrl();

    int exec() override;

    // The picture names of a family, in tile order (1 3D view, 2 message, 3 light, 4 sensor,
    // 5 mood, 6 RUR channel, any other value room).
    static QStringList iconNames(int iconType);

    // Runs a picker of the family iconType; false when closed without a choice.
    static bool pick(int iconType, QString& chosen);

    // Test seam: the next picker run with exec() presses the tile of this picture name as
    // soon as it is shown; an empty or unknown name presses the close icon. Answers queue up.
    static void answerNext(const QString& iconName);
    static void clearAnswers();

    QList<ManagerItem*> tiles() const { return m_tiles; }
    QGridLayout* tileGrid() const { return m_grid; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }

    QString iconName;  // the chosen picture, set by a tile press
    int iconType = 0;  // the family offered; written before initDlgCtrl()

public slots:
    void slotsIconEdit(QString iconName);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void press(const QString& name);

    QtMaterialIconButton* pushButtonClose;
    QtMaterialGroupBox* groupBox;
    QGridLayout* m_grid = nullptr;
    QList<ManagerItem*> m_tiles;

    static QStringList answers;
};
