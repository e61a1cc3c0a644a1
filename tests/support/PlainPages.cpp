/*
 * Fills gaps in the page factory with MyDialog creators.
 */
#include "support/PlainPages.h"

#include "shell/MyDialog.h"
#include "shell/PageFactory.h"

void registerPlainPages()
{
    // Ids registered before this call keep their own creator.
    for (const QString& id : PageFactory::pageIds()) {
        if (!PageFactory::isRegistered(id))
            PageFactory::registerPage(id, PageFactory::creator<MyDialog>());
    }
}
