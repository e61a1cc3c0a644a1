#pragma once

// Registers the schedule pages with the page factory.
void registerSchedulePages();
