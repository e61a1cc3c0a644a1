#pragma once

// Registers the room setup pages built so far with the page factory.
void registerSetupPages();
