#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

class QDialog;
class QGridLayout;
class QLayout;
class QWidget;

// The empty form of a setup page or tab: it names the page after its class (unless it has a
// name already), gives it its first size and its window title.
class SetupPageForm
{
public:
    explicit SetupPageForm(const char* className) : m_className(className) {}

    void setupUi(QDialog* page) const;

    // A grid of the forms: 20 px between cells, no size constraint.
    static QGridLayout* newGrid();
    // Each caption over its field, the pairs one below the other, then a stretching row.
    static QGridLayout* captionedColumn(std::initializer_list<std::pair<QWidget*, QWidget*>> rows);
    // Two parts side by side at the top.
    static QGridLayout* sideBySide(QLayout* left, QLayout* right);

private:
    const char* m_className;
};
