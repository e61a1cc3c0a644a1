#pragma once

#include "shell/MyDialog.h"

#include <QList>

class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLabel;

// Button set of the shared message box.
enum ovuMessageBoxType {
    ovuMessageBoxOk = 0,        // "Ok" alone, at the right
    ovuMessageBoxOkCancel = 1,  // "Ok", "Cancel"
    ovuMessageBoxCancelOk = 2   // "Cancel", "Ok"
};

// The shared notice and question box: a text, a close icon and one or two buttons. The given
// size is the least it takes: it grows to show its whole text, within the program's screen
// (screen_cx x screen_cy), and stands in the middle of it.
class OVUMessageBox : public MyDialog
{
    Q_OBJECT

public:
    OVUMessageBox(QString text, int width, int height, ovuMessageBoxType type, QWidget* parent = nullptr);
    ~OVUMessageBox() override;

    // What a test answers to a box that has not been opened yet.
    enum Answer { AnswerOk, AnswerCancel, AnswerClose };
    // Test seam: the next box run with exec() presses this control as soon as it is shown.
    // A Cancel asked of a box without one closes it. Answers queue up in order.
    static void answerNext(Answer answer);
    static void clearAnswers();

    int exec() override;

    QtMaterialFlatButton* okButton() const { return pushButtonOk; }
    QtMaterialFlatButton* cancelButton() const { return pushButtonCancel; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }
    QtMaterialLabel* textLabel() const { return labelText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void pushButtonOk_clicked();
    void pushButtonCancel_clicked();

private:
    void press(Answer answer);
    void fitText(int width, int height);

    QtMaterialIconButton* pushButtonClose;
    QtMaterialLabel* labelText;
    QtMaterialFlatButton* pushButtonOk;
    QtMaterialFlatButton* pushButtonCancel;

    static QList<Answer> answers;
};
