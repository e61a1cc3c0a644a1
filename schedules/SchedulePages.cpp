/*
 * Ties four page names to creators for the matching page classes. registerSchedulePages must run
 * before the factory can build a page from one of these names.
 */
#include "SchedulePages.h"

#include "schedules/PageScheduleAC.h"
#include "schedules/PageScheduleDetail.h"
#include "schedules/PageScheduleFloorHeat.h"
#include "schedules/PageScheduleLight.h"
#include "shell/PageFactory.h"

void registerSchedulePages()
{
    PageFactory::registerPage("AC Schedule", PageFactory::creator<PageScheduleAC>());
    PageFactory::registerPage("Floor Heat Schedule", PageFactory::creator<PageScheduleFloorHeat>());
    PageFactory::registerPage("Light Schedule", PageFactory::creator<PageScheduleLight>());
    PageFactory::registerPage("Schedule Detail", PageFactory::creator<PageScheduleDetail>());
}
