#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class MyDialog;
class QWidget;

// The table of the 48 page ids and the class built for each. The page libraries linked into
// the program register their classes at start-up; an id without a registered class opens nothing.
// Registering a real class: PageFactory::registerPage("Home", PageFactory::creator<PageHome>());
class PageFactory
{
public:
    using Creator = std::function<MyDialog*(QString id, QString name, QWidget* parent)>;

    template <class Page>
    static Creator creator()
    {
        return [](QString id, QString name, QWidget* parent) -> MyDialog* { return new Page(id, name, parent); };
    }

    // Sets the class built for a page id (the English title); false when the id is not in the table.
    static bool registerPage(const QString& pageId, Creator create);
    // Drops a registration, so that the page id builds nothing again.
    static void unregisterPage(const QString& pageId);
    static bool isRegistered(const QString& pageId);

    // The page ids in table order, untranslated.
    static QStringList pageIds();
    // The class name of the table row of a page id, empty when there is none.
    static QString className(const QString& pageId);

    // Builds the page of the first row whose translated id equals id, with the row's translated
    // id and the given name; nullptr when no row matches or no class is registered for it.
    static MyDialog* create(const QString& id, const QString& name, QWidget* parent = nullptr);
};
