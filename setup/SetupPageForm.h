#pragma once

#include <QString>

class QDialog;

// The empty form of a setup page or tab: it names the page after its class (unless it has a
// name already), gives it its first size and its window title.
class SetupPageForm
{
public:
    explicit SetupPageForm(const char* className) : m_className(className) {}

    void setupUi(QDialog* page) const;

private:
    const char* m_className;
};
