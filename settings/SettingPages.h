#pragma once

// Registers the settings pages built so far with the page factory.
void registerSettingPages();
